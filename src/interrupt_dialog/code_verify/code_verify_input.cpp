#include "interrupt_dialog/code_verify/code_verify_input.h"

#include <QLayoutItem>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "interrupt_dialog/code_verify/code_verify_num.h"
#include "kvlog/log_fmt.h"
#include "ui_code_verify_input.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

constexpr int kBlinkIntervalMs = 500;

}  // namespace

CodeVerifyInput::CodeVerifyInput(QWidget* parent) : QWidget(parent), ui_(new Ui_CodeVerifyInput) {
  ui_->setupUi(this);
  ui_->actually_content->setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  connect(ui_->actually_content, &QLineEdit::textChanged, this, &CodeVerifyInput::UpdateShowText);
  connect(ui_->actually_content, &QLineEdit::textChanged, this, &CodeVerifyInput::inputChanged);
  connect(&timer_, &QTimer::timeout, this, &CodeVerifyInput::UpdateCursor);
  timer_.start(kBlinkIntervalMs);
  setFocusProxy(ui_->actually_content);
  ui_->actually_content->setAttribute(Qt::WA_MacShowFocusRect, false);
}

CodeVerifyInput::~CodeVerifyInput() { delete ui_; }

void CodeVerifyInput::SetVerifyNumCount(int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  KVLOGI(utils::kLogTag, "set verify num count {}", count);
  count_ = std::clamp(count, 0, kMaxCount);
  SetRegExp(QStringLiteral("^[0-9]{0,") + QString::number(count_) + QStringLiteral("}$"));
  QLayout* layout = ui_->number_layout;
  for (int i = layout->count() - 1; i >= 0; --i) {
    QLayoutItem* item = layout->takeAt(i);
    delete item->widget();
    delete item;
  }
  for (int i = 0; i < count_; ++i) {
    auto* box = new CodeVerifyNum(this);
    ScaleWindow(box);
    ui_->number_layout->addWidget(box);
  }
}

void CodeVerifyInput::SetRegExp(const QString& pattern) {
  const QValidator* previous = ui_->actually_content->validator();
  ui_->actually_content->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  if (previous && previous->parent() == this) delete previous;
}

void CodeVerifyInput::Reset() {
  ui_->actually_content->clear();
  repaint();
}

void CodeVerifyInput::UpdateShowText(const QString& text) {
  for (int j = 0; j < ui_->number_layout->count(); ++j) {
    auto* box = qobject_cast<CodeVerifyNum*>(ui_->number_layout->itemAt(j)->widget());
    if (!box) continue;
    box->SetText(j < text.size() ? QString(text.at(j)) : QString());
  }
}

void CodeVerifyInput::UpdateCursor() {
  if (!isVisible()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const int n = ui_->actually_content->text().size();
  if (n >= count_ || n >= ui_->number_layout->count()) return;
  auto* box = qobject_cast<CodeVerifyNum*>(ui_->number_layout->itemAt(n)->widget());
  if (!box) return;
  if (box->GetText().isEmpty()) {
    box->SetToCursor();
  } else {
    box->SetText(QString());
  }
}
