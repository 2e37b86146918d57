#include "interrupt_dialog/code_verify/code_verify_num.h"

#include "ui_code_verify_num.h"

namespace {

const char kCursor[] = "I";

}  // namespace

CodeVerifyNum::CodeVerifyNum(QWidget* parent) : QWidget(parent), ui_(new Ui_CodeVerifyNum) { ui_->setupUi(this); }

CodeVerifyNum::~CodeVerifyNum() { delete ui_; }

void CodeVerifyNum::SetText(const QString& text) {
  ui_->num->setText(text);
  if (!text.isEmpty() && text != QLatin1String(kCursor)) {
    ui_->line->setStyleSheet(QStringLiteral("QFrame#line{background-color: #FF3E7CFA;border: none;}"));
  } else {
    ui_->line->setStyleSheet(QStringLiteral("QFrame#line{background-color: #40000000;border: none;}"));
  }
}

void CodeVerifyNum::SetToCursor() { ui_->num->setText(QLatin1String(kCursor)); }

QString CodeVerifyNum::GetText() const { return ui_->num->text(); }
