// The about dialog: the client's version and, after a successful connection,
// the receiver's; buttons to the user experience plan and the open-source
// licence page. Five quick presses on its icon start the statistics service
// and the local debug server and open its page in the browser.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include "component/movable_widget.h"

class Controller;
class InterruptWidgetBorder;
class Ui_AboutDialog;
class WebSocketServer;

class AboutDialog : public MovableWidget {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  ~AboutDialog() override;

  void SetController(QSharedPointer<Controller> controller);
  QString GetDescriptionText(int code);
  void OnBackDoor();

  // The longest gap between two counted presses (500 ms) and the delay before
  // the debug page opens (200 ms).
  void SetPressWindowMs(int ms) { press_window_ms_ = ms; }
  void SetPageDelayMs(int ms) { page_delay_ms_ = ms; }
  // The open-source licence page.
  static QString LicenseUrl();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Ui_AboutDialog* ui_ = nullptr;
  InterruptWidgetBorder* border_ = nullptr;
  QSharedPointer<Controller> controller_;
  WebSocketServer* debug_server_ = nullptr;
  int press_count_ = 0;
  QTimer press_timer_{this};
  int press_window_ms_ = 500;
  int page_delay_ms_ = 200;
};
