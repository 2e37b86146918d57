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

// From now on every translucent top-level window of the application is
// fitted when it shows or changes size.
void KeepTranslucentWindowsShaped(QApplication* application);

}  // namespace component
