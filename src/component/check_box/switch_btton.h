// An on/off switch drawn with two images. With auto-switch a click flips the
// shown state at once; without it the click only reports the wished state
// and the owner calls SetChecked.
#pragma once

#include <QWidget>

class Ui_SwitchBtton;

class SwitchBtton : public QWidget {
  Q_OBJECT

 public:
  explicit SwitchBtton(QWidget* parent = nullptr);
  ~SwitchBtton() override;

  void SetAutoSwitch(bool auto_switch);
  // Emits nothing.
  void SetChecked(bool checked);

 signals:
  // The state the click asks for.
  void Clicked(bool checked);

 private slots:
  void OnBtnCliecked();

 private:
  Ui_SwitchBtton* ui_ = nullptr;
  bool auto_switch_ = true;
  bool checked_ = false;
};
