// One digit box of the verification-code input: the digit or the cursor over
// an underline, blue under a digit and grey otherwise.
#pragma once

#include <QWidget>

class Ui_CodeVerifyNum;

class CodeVerifyNum : public QWidget {
  Q_OBJECT

 public:
  explicit CodeVerifyNum(QWidget* parent = nullptr);
  ~CodeVerifyNum() override;

  void SetText(const QString& text);
  // Shows "I"; the underline stays as it is.
  void SetToCursor();
  QString GetText() const;

 private:
  Ui_CodeVerifyNum* ui_ = nullptr;
};
