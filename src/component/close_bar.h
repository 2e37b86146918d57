// The row with a page's window-close button; a click reports CloseClicked.
// Only the macOS-style button is ever shown.
#pragma once

#include <QWidget>

class Ui_CloseBar;

class CloseBar : public QWidget {
  Q_OBJECT

 public:
  explicit CloseBar(QWidget* parent = nullptr);
  ~CloseBar() override;

  void SetMargin(int left, int top, int right, int bottom);

 signals:
  void CloseClicked();

 private:
  void InitSlots();

  Ui_CloseBar* ui_ = nullptr;
};
