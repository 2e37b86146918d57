// One switchable row of the mirroring options: icon, name and check mark;
// a rounded grey fill while hovered. A name too long for one line wraps onto
// a second, the row growing to hold it; one that still does not fit elides
// and shows whole as the row's tool tip.
#pragma once

#include <QPushButton>

namespace Ui {
class OptionItem;
}

class OptionItem : public QPushButton {
  Q_OBJECT

 public:
  explicit OptionItem(QWidget* parent = nullptr);
  ~OptionItem() override;

  void SetIcon(const QString& path);
  void SetName(const QString& name);
  void SetChecked(bool checked);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnToggleBtn(bool checked);
  void ShowCheckImage(const QString& path);
  void ShowName();

  Ui::OptionItem* ui_;
  bool hovered_ = false;
  QString name_;
};
