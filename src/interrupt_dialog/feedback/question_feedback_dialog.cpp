#include "interrupt_dialog/feedback/question_feedback_dialog.h"

#include <QAbstractItemView>
#include <QListView>
#include <QRegExpValidator>
#include <QTimer>

#include "component/button/color_series.h"
#include "interrupt_dialog/feedback/feedback.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "kvlog/log_fmt.h"
#include "ui_question_feedback_dialog.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

ColorSeries CommitSeries() {
  ColorSeries series = kBlueSeries;
  series.shadow = kGraySeries.shadow;
  return series;
}

}  // namespace

QuestionFeedbackDialog::QuestionFeedbackDialog(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_QuestionFeedbackDialog) {
  ui_->setupUi(this);
  InitUI();
  feedback_ = new Feedback(this);
  InitConnection();
  SetAutoAdjustSize(true);
  QTimer::singleShot(0, this, [this] {
    ScaleWindow(&fail_dialog_);
    ScaleWindow(&success_dialog_);
    ScaleWindow(&loading_dialog_);
  });
}

QuestionFeedbackDialog::~QuestionFeedbackDialog() { delete ui_; }

void QuestionFeedbackDialog::InitUI() {
  InitSelectUI();
  InitContacInfotUI();
  ui_->question_description->setPlaceholderText(tr("Problem phenomenon"));
  ui_->upload_log->setChecked(true);
  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  border_->SetMainButton(ui_->commit);
  ui_->phone_number->setValidator(
      new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), ui_->phone_number));
  InitCommitBtn();
  QPalette palette = ui_->question_description->palette();
  palette.setColor(QPalette::Text, QColor(0, 0, 0, 255));
  ui_->question_description->setPalette(palette);
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);
}

void QuestionFeedbackDialog::InitSelectUI() {
  ui_->select->addItem(tr("Screen share dropped"));
  ui_->select->addItem(tr("Screen share caton"));
  ui_->select->addItem(tr("Pair failed"));
  ui_->select->addItem(tr("Other problems"));
  ui_->select->setMaxVisibleItems(4);
  QWidget* popup = ui_->select->view()->window();
  popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  popup->setAttribute(Qt::WA_TranslucentBackground);
  // A view of the dialog's own, so the item rules of its style sheet apply.
  QTimer::singleShot(0, this, [this] { ui_->select->setView(new QListView(this)); });
}

void QuestionFeedbackDialog::InitContacInfotUI() {
  ui_->name->setPlaceholderText(tr("Name"));
  ui_->phone_number->setPlaceholderText(tr("Phone number"));
}

void QuestionFeedbackDialog::InitCommitBtn() {
  QFont font;
  font.setPixelSize(16);
  ui_->commit->SetSize(QSize(154, 36), QSize(400, 36));
  ui_->commit->SetPadding(40);
  ui_->commit->SetText(tr("Commit"), font, Qt::white);
  ui_->commit->SetColor(kGraySeries);
  ui_->commit->setEnabled(false);
  ui_->commit->setCursor(Qt::PointingHandCursor);
}

void QuestionFeedbackDialog::InitConnection() {
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &QWidget::hide);
  connect(ui_->commit, &QPushButton::clicked, this, &QuestionFeedbackDialog::Submit);
  connect(feedback_, &Feedback::SubmitFeedbackSuccess, this, &QuestionFeedbackDialog::HandleSuccess);
  connect(feedback_, &Feedback::SubmitFeedbackFailed, this, &QuestionFeedbackDialog::HandleFailure);
  connect(ui_->question_description, &QTextEdit::textChanged, this, &QuestionFeedbackDialog::SetCommitBtn);
}

void QuestionFeedbackDialog::SetCommitBtn() {
  if (ui_->question_description->toPlainText().isEmpty()) {
    ui_->commit->setEnabled(false);
    ui_->commit->SetColor(kGraySeries);
  } else {
    ui_->commit->setEnabled(true);
    ui_->commit->SetColor(CommitSeries());
  }
}

void QuestionFeedbackDialog::Submit() {
  KVLOGI(utils::kLogTag, "Feedback submit info");
  QMap<QString, std::string> fields;
  fields.insert(QStringLiteral("type"), ui_->select->currentText().toUtf8().toStdString());
  fields.insert(QStringLiteral("questionDescription"),
                ui_->question_description->toPlainText().toUtf8().toStdString());
  fields.insert(QStringLiteral("usrName"), ui_->name->text().toUtf8().toStdString());
  fields.insert(QStringLiteral("usrPhone"), ui_->phone_number->text().toUtf8().toStdString());
  feedback_->Submit(fields, ui_->upload_log->isChecked());
  ui_->commit->setEnabled(false);
  hide();
  loading_dialog_.Show();
}

void QuestionFeedbackDialog::HandleSuccess() {
  loading_dialog_.Hide();
  success_dialog_.show();
  emit SubmitFeedbackSuccess();
  hide();
}

void QuestionFeedbackDialog::HandleFailure() {
  loading_dialog_.Hide();
  emit SubmitFeedbackFailed();
  fail_dialog_.show();
  hide();
}

void QuestionFeedbackDialog::ResetUI() {
  KVLOGI(utils::kLogTag, "reset feedback ui");
  ui_->name->clear();
  ui_->phone_number->clear();
  ui_->question_description->clear();
  ui_->upload_log->setChecked(true);
  ui_->commit->setEnabled(false);
  ui_->commit->SetColor(kGraySeries);
  ui_->select->setCurrentIndex(0);
}

void QuestionFeedbackDialog::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  SetAnchorPos(kCenter, kDefaultPos);
}

void QuestionFeedbackDialog::hideEvent(QHideEvent* event) {
  ResetUI();
  MovableWidget::hideEvent(event);
}
