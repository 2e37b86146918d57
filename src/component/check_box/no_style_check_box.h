// A check box whose look is fixed by its form: a 16 x 16 image button beside
// a word-wrapping label that may hold links. Only the image button toggles.
#pragma once

#include <QString>
#include <QWidget>

class Ui_NoStyleCheckBox;

class NoStyleCheckBox : public QWidget {
  Q_OBJECT

 public:
  explicit NoStyleCheckBox(QWidget* parent = nullptr);
  ~NoStyleCheckBox() override;

  // Emits nothing.
  void SetChecked(bool checked);
  bool IsChecked() const;
  void SetText(const QString& text);
  QString Text() const;
  void SetMargin(int left, int top, int right, int bottom);

 signals:
  // Only on a click of the image button, with its new state.
  void Clicked(bool checked);

 private:
  Ui_NoStyleCheckBox* ui_ = nullptr;
};
