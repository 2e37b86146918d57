// Reports the pointer entering and leaving one native window, whichever
// window is active. On X11 the window's crossing events are read from Qt's
// xcb event stream; other platforms report nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

// Tracks the native window `view` (a widget's winId()); replaces the tracking
// of an earlier call. 0 tracks nothing.
void InitNotifyAndMouseTracking(unsigned long view);
// Each replaces the previous callback; the argument is the tracked window.
void SetMouseEnterTrackingCallBack(std::function<void(unsigned long)> callback);
void SetMouseExitTrackingCallBack(std::function<void(unsigned long)> callback);

// Owns the tracking of the windows added to it while it is installed as a
// native event filter of the application.
class MacTrackingHelper : public QAbstractNativeEventFilter {
 public:
  MacTrackingHelper();
  ~MacTrackingHelper() override;
  MacTrackingHelper(const MacTrackingHelper&) = delete;
  MacTrackingHelper& operator=(const MacTrackingHelper&) = delete;

  void addTrackingWithView(unsigned long view);
  void removeTrackingWithView(unsigned long view);
  bool IsTracking(unsigned long view) const;

  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

  void mouseEntered(unsigned long view);
  void mouseExited(unsigned long view);

 private:
  struct Impl;
  Impl* impl_;
};
