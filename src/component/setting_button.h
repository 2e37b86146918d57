// A 54 x 48 tile with an icon above a short text; selected, or while
// pressed, it shows its active icon and carries the property "active".
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

class Ui_SettingButton;

class SettingButton : public QPushButton {
  Q_OBJECT

 public:
  explicit SettingButton(QWidget* parent = nullptr);
  ~SettingButton() override;

  SettingButton* SetIcon(const QString& path);
  SettingButton* SetActiveIcon(const QString& path);
  // Elided at the right to the button's width; the whole text as tooltip.
  SettingButton* SetText(const QString& text);
  void SetSelected(bool selected);
  bool IsSelected() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ShowState(bool active);

  Ui_SettingButton* ui_ = nullptr;
  QPixmap icon_;
  QPixmap active_icon_;
  bool selected_ = false;
};
