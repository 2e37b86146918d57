// Shown in place of a feature's content while the user is not logged in: a
// picture, a sentence naming the feature and a Login button that opens the
// log-in dialog and reports the feature's log-in event.
#pragma once

#include <QWidget>

namespace Ui {
class NotLoginWidget;
}

class NotLoginWidget : public QWidget {
  Q_OBJECT

 public:
  // Fixed underlying type: a position other than the three (which a caller may
  // pass) is a valid value that selects nothing.
  enum Position : int { kFileShare = 0, kDeviceControl = 1, kByom = 2 };

  explicit NotLoginWidget(QWidget* parent = nullptr);
  ~NotLoginWidget() override;

  // Once, by the embedding page.
  void IniPosition(Position position);

 private:
  void InitLoginBtn();
  void OnLoginClicked();

  Ui::NotLoginWidget* ui_;
  // No feature until the page sets one.
  Position position_ = static_cast<Position>(3);
};
