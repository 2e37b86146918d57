#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"

#include <QButtonGroup>
#include <QFont>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextCursor>

#include "config/setting.h"
#include "controller/controller.h"
#include "event_report/utils_event_report.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "kvlog/log_fmt.h"
#include "ui_satisfaction_survey_dialog.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {

constexpr int kVersionParts = 3;

QString& VersionOverride() {
  static QString version;
  return version;
}

QString ClientVersion() { return VersionOverride().isEmpty() ? GetClientVersion() : VersionOverride(); }

ColorSeries ScoredSeries() {
  ColorSeries series = kBlueSeries;
  series.shadow = kTransparentSeries.shadow;
  return series;
}

}  // namespace

void SatisfactionSurveyDialog::SetClientVersionForTesting(const QString& version) { VersionOverride() = version; }

SatisfactionSurveyDialog::SatisfactionSurveyDialog(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_SatisfactionSurveyDialog) {
  ui_->setupUi(this);
  InitUI();
  InitConnection();
  ShouldShow();
  SetAutoAdjustSize(true);
}

SatisfactionSurveyDialog::~SatisfactionSurveyDialog() { delete ui_; }

void SatisfactionSurveyDialog::InitUI() {
  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  border_->SetMainButton(ui_->commit);

  ui_->commit->SetSize(QSize(154, 36), QSize(400, 36));
  QFont font;
  font.setPixelSize(16);
  ui_->commit->SetText(tr("Commit"), font, Qt::white);
  ui_->commit->SetColor(kGraySeries);
  ui_->commit->setEnabled(false);
  ui_->commit->show();

  score_group_ = new QButtonGroup(this);
  score_group_->setExclusive(true);
  const QList<QRadioButton*> buttons = {ui_->Fraction1, ui_->Fraction2, ui_->Fraction3, ui_->Fraction4,
                                        ui_->Fraction5, ui_->Fraction6, ui_->Fraction7, ui_->Fraction8,
                                        ui_->Fraction9, ui_->Fraction10};
  for (QRadioButton* button : buttons) score_group_->addButton(button);

  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);
  ui_->exerience_description->setFocus();
}

void SatisfactionSurveyDialog::InitConnection() {
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &SatisfactionSurveyDialog::clickClose);
  connect(ui_->exerience_description, &QTextEdit::textChanged, this, &SatisfactionSurveyDialog::OnCommentChanged);
  connect(score_group_, &QButtonGroup::idClicked, this, [this](int id) {
    score_ = ~id;
    ui_->commit->SetColor(ScoredSeries());
    ui_->commit->setEnabled(true);
    KVLOGI(kLogTag, "set satisfay value {}", score_);
  });
  connect(ui_->commit, &QPushButton::clicked, this, [this] {
    const QString comment = ui_->exerience_description->toPlainText();
    event::UtilsEventReport().ExperienceScore(score_, comment.toUtf8().toStdString());
    emit clickClose();
  });
}

void SatisfactionSurveyDialog::OnCommentChanged() {
  QString text = ui_->exerience_description->toPlainText();
  if (text.length() > kMaxCommentLength) {
    // Whole characters only: a cut inside a surrogate pair drops its first half too.
    int cut = kMaxCommentLength;
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    text.truncate(cut);
    {
      const QSignalBlocker blocker(ui_->exerience_description);
      ui_->exerience_description->setPlainText(text);
    }
    QTextCursor cursor = ui_->exerience_description->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui_->exerience_description->setTextCursor(cursor);
  }
  ui_->count->setText(QStringLiteral("%1/%2").arg(text.length()).arg(kMaxCommentLength));
}

bool SatisfactionSurveyDialog::ShouldShow() {
  if (!Setting::GetInstance()->GetValueInternal<bool>(Setting::kAgreeUserPlan)) return false;
  const QString current = ClientVersion();
  const QString saved = Setting::GetInstance()->GetValueInternal<QString>(Setting::kSatisfactionSurveyShowVersion);
  KVLOGI(kLogTag, "cur version {} , save version {}", current.toStdString(), saved.toStdString());
  const QStringList current_parts = current.split('.', Qt::SkipEmptyParts);
  const QStringList saved_parts = saved.split('.', Qt::SkipEmptyParts);
  if (current_parts.size() < kVersionParts) return false;
  if (saved_parts.size() < kVersionParts) return true;
  if (current_parts.mid(0, kVersionParts) == saved_parts.mid(0, kVersionParts)) return false;
  return connected_this_run_;
}

void SatisfactionSurveyDialog::SetController(QSharedPointer<Controller> controller) {
  controller_ = controller;
  if (!controller_) return;
  connect(controller_.data(), &Controller::Connected, this, [this](int code) {
    if (code == 0) connected_this_run_ = true;
  });
}

void SatisfactionSurveyDialog::showEvent(QShowEvent* event) {
  const QString version = ClientVersion();
  Setting::SetValue<QString>(Setting::kSatisfactionSurveyShowVersion, version);
  KVLOGI(kLogTag, "SetSatisfactionSurveyShowVersion {}", version.toStdString());
  event::UtilsEventReport().ExperienceScorePop();
  MovableWidget::showEvent(event);
}

void SatisfactionSurveyDialog::hideEvent(QHideEvent* event) {
  ui_->commit->SetColor(kGraySeries);
  ui_->commit->setEnabled(false);
  ui_->exerience_description->setFocus();
  ui_->exerience_description->clear();
  MovableWidget::hideEvent(event);
}
