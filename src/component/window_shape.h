// Translucent windows without a compositing manager: X11 then draws their
// transparent pixels black, so each such window is masked to the pixels it
// paints opaque (its rounded frame, without the shadow's margin). With a
// compositing manager the mask goes and the soft shadow shows.
#pragma once

#include <QImage>
#include <QRegion>

class QApplication;
class QWidget;

namespace component {

// Whether a compositing manager owns the screen's _NET_WM_CM_S<n> selection;
// false off X11.
bool CompositingRunning();

// The part of a picture at least half opaque, as the window's shape.
QRegion OpaqueRegion(const QImage& picture);

// Fits or clears the window's mask once, for the compositing state now.
void FitWindowShape(QWidget* window);

// A compositor that casts client-side shadows (xcompmgr -c) makes a window's
// shadow when it is moved or resized before its first map, while it does not
// yet know the window has an alpha channel, and keeps it after the map: the
// square dark box around a rounded frame. A size change or a change of the
// opacity property after the map makes it drop that shadow; the window asks
// for both (one pixel wider and back; the property at fully opaque).
// Nothing without a compositing manager or before the window is created.
void DropStaleShadow(QWidget* window);

// From now on every translucent top-level window of the application is
// fitted when it shows or changes size, and drops a stale compositor shadow
// once it has mapped; in a window manager's frame, before its first paint.
void KeepTranslucentWindowsShaped(QApplication* application);

}  // namespace component
