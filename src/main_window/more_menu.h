// The main window's more-menu: problem feedback, log export, the ultrasonic
// discovery switch, about and quit. An entry whose dialog cannot be had is
// disabled; the owner decides what each choice does.
#pragma once

#include <QPushButton>

#include "component/custom_menu.h"

class SwitchBtton;

class MoreMenu : public CustomMenu {
  Q_OBJECT

 public:
  explicit MoreMenu(QWidget* parent = nullptr);

  // Whether the log export can run (the owner holds its dialog).
  void SetSaveLogAvailable(bool available);
  // Re-reads the dialogs' availability and the ultrasonic setting.
  // The dialogs are asked only when ask_dialogs (asking may build them).
  void Refresh(bool ask_dialogs = true);

 signals:
  void FeedbackClicked();
  void SaveLogClicked();
  void AboutClicked();
  void QuitClicked();
  // The state the user asked the switch for.
  void UltrasonicClicked(bool on);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPushButton* feedback_ = nullptr;
  QPushButton* save_log_ = nullptr;
  QPushButton* about_ = nullptr;
  QPushButton* quit_ = nullptr;
  SwitchBtton* ultrasonic_ = nullptr;
  bool save_log_available_ = false;
};

namespace menu_look {
// The white rounded body with its shadow band, as the panels draw it.
void PaintBody(QWidget* panel, const QMargins& band);
// A flat, left-aligned menu entry.
QPushButton* MakeItem(QWidget* parent, const char* object_name, const QString& text);
}  // namespace menu_look
