// A window manager's close of a window that a modal dialog blocks: Qt drops
// it (the window takes no input then), though the user asked for it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

class BlockedCloseFilter : public QAbstractNativeEventFilter {
 public:
  // Installs itself on the application; on_close runs from the event loop.
  BlockedCloseFilter(QWidget* window, std::function<void()> on_close);
  ~BlockedCloseFilter() override;
  BlockedCloseFilter(const BlockedCloseFilter&) = delete;
  BlockedCloseFilter& operator=(const BlockedCloseFilter&) = delete;

  bool nativeEventFilter(const QByteArray& event_type, void* message, long* result) override;

 private:
  QPointer<QWidget> window_;
  std::function<void()> on_close_;
  unsigned protocols_ = 0;
  unsigned delete_window_ = 0;
};
