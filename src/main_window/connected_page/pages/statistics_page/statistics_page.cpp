#include "main_window/connected_page/pages/statistics_page/statistics_page.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cstdlib>
#include <cstring>

#include "component/button/color_series.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/statistics_service.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "kvlog/log_fmt.h"
#include "mirror_manager/mirror_manager.h"
#include "ui_statistics_page.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {

// Clicks closer than this to the last accepted one are refused.
constexpr int64_t kClickGuardMs = 999;

StatisticsPage::ClickClock& Clock() {
  static StatisticsPage::ClickClock clock;
  return clock;
}

int64_t NowMs() {
  const auto& clock = Clock();
  return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QString EnvText(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return QString();
  return QString::fromUtf8(value, static_cast<int>(std::strlen(value)));
}

}  // namespace

QString GetUserName() {
  const QString user = EnvText("USER");
  if (!user.isEmpty()) return user;
  return EnvText("USERNAME");
}

// The light grey of the score gauge's empty track.
constexpr const char* kScoreTrack = "#E6EBF2";

void DrawScoreCircle(QWidget* card, unsigned int score) {
  const int w = card->width();
  const int h = card->height();
  QConicalGradient gradient(w / 2, h / 2, -15);
  gradient.setColorAt(0, QColor("#3D7CFA"));
  gradient.setColorAt(1, QColor("#FFFFFF"));
  QPainter painter(card);
  painter.setRenderHint(QPainter::Antialiasing);
  const int d = w - 40;
  const QRect circle(20, h / 2 - d / 2, d, d);
  // The gauge's track, from the score-10 start to the score-0 end, under the arc.
  painter.setPen(QPen(QColor(kScoreTrack), 10, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
  painter.drawArc(circle, -240, 3840);
  painter.setPen(QPen(QBrush(gradient), 10, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.setBrush(QBrush(gradient));
  const int k = 10 - static_cast<int>(score);
  painter.drawArc(circle, 384 * k - 240, 3600 - 384 * k);
}

void StatisticsPage::SetClickClock(ClickClock clock) { Clock() = std::move(clock); }

StatisticsPage::StatisticsPage(QWidget* parent) : QWidget(parent), ui_(new Ui::StatisticsPage) {
  ui_->setupUi(this);
  InitUI();
  InitConnection();
}

StatisticsPage::~StatisticsPage() { delete ui_; }

void StatisticsPage::InitUI() {
  // The options panel fills its column as the desktop bar beneath it does.
  ui_->setting->setMaximumWidth(QWIDGETSIZE_MAX);
  ui_->start_btn->SetTextAttribute(Qt::white, 14);
  ui_->start_btn->SetSpacing(8);
  ui_->start_btn->SetPadding(20);
  ui_->start_btn->SetRadius(20);
  SetMirrorStatus(false);
  UpdateScreenDuration();
  cards_ = {ui_->frame_rate, ui_->network_delay, ui_->pc_info, ui_->screen_score, ui_->screen_duration};
  for (QWidget* card : cards_) card->installEventFilter(this);
  ui_->pc_name->setTextFormat(Qt::PlainText);
  ui_->pc_name->setText(GetUserName());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    ui_->resolution_value->setText(QString::number(screen->geometry().width()) + QStringLiteral("P"));
  ui_->setting->setMaximumHeight(32767);
}

void StatisticsPage::InitConnection() {
  connect(ui_->switch_btn, &QPushButton::clicked, this, &StatisticsPage::switchToScreenPage);
  connect(ui_->start_btn, &QPushButton::clicked, this, &StatisticsPage::OnCastClicked);
}

void StatisticsPage::SetController(QSharedPointer<Controller> controller) {
  if (!controller) return;
  controller_ = controller;
  ui_->setting->SetController(controller_);
  connect(controller_.get(), &Controller::ServiceInitSuccess, this, &StatisticsPage::OnServiceInitSuccess);
}

void StatisticsPage::SetMirrorManager(std::shared_ptr<MirrorManager> manager) { mirror_manager_ = std::move(manager); }

void StatisticsPage::OnCastClicked() {
  // One guard for every page.
  static int64_t last_accepted = 0;
  const int64_t now = NowMs();
  if (now - last_accepted <= kClickGuardMs) {
    KVLOGE(kLogTag, "Clicked too fast:{}", now);
    return;
  }
  last_accepted = now;
  if (!mirror_manager_) {
    KVLOGE(kLogTag, "mirror manager is nullptr");
    return;
  }
  if (mirror_manager_->IsMirroring()) {
    KVLOGI(kLogTag, "stop btn clicked");
    mirror_report_.EndMirror(event::kGreatUi);
    mirror_manager_->StopMirror();
    return;
  }
  KVLOGI(kLogTag, "cast btn clicked");
  mirror_manager_->StartMirror();
}

void StatisticsPage::SetMirrorStatus(bool mirroring) {
  if (mirroring) {
    ui_->start_btn->SetImage(QStringLiteral(":/image/end@2x.png"), QSize(24, 24));
    ui_->start_btn->SetText(tr("Stop"));
    ui_->start_btn->SetThemeColor(kRedSeries);
  } else {
    ui_->start_btn->SetImage(QStringLiteral(":/image/start@2x.png"), QSize(24, 24));
    ui_->start_btn->SetText(tr("Click to share"));
    ui_->start_btn->SetThemeColor(kBlueSeries);
  }
  ui_->start_btn->UpdateUI();
}

void StatisticsPage::UpdateScreenDuration() {
  const uint64_t n = elapsed_seconds_;
  ui_->screen_duration_value->setText(QStringLiteral("%0:%1:%2")
                                          .arg(n / 3600, 2, 10, QLatin1Char('0'))
                                          .arg((n / 60) % 60, 2, 10, QLatin1Char('0'))
                                          .arg(n % 60, 2, 10, QLatin1Char('0')));
}

void StatisticsPage::OnServiceInitSuccess(ServiceClass service_class) {
  if (!controller_) return;
  if (service_class == kScreenShare) {
    if (auto service = controller_->GetScreenShareService()) {
      connect(service.get(), &ScreenShareService::Started, this, &StatisticsPage::OnShareStarted);
      connect(service.get(), &ScreenShareService::Stopped, this, &StatisticsPage::OnShareStopped);
    }
  } else if (service_class == kStatistics) {
    KVLOGI(kLogTag, "statistics service init success");
    if (auto service = controller_->GetStatisticsService()) {
      connect(service.get(), &StatisticsService::NetworkDelayUpdate, this,
              [this](uint delay) { ui_->network_delay->ApendNetworkDataPoint(static_cast<int>(delay), 0); });
      connect(service.get(), &StatisticsService::SendFrameRateUpdate, this, [this](uint rate) {
        UpdateScreenShareScore(rate);
        ui_->frame_rate->ApendRatePoint(static_cast<int>(rate));
      });
    }
  }
}

void StatisticsPage::OnShareStarted() {
  duration_timer_.start(1000);
  sample_count_ = 0;
  sample_sum_ = 0;
  score_ = 0;
  // A later share must not connect the tick again.
  connect(&duration_timer_, &QTimer::timeout, this, &StatisticsPage::OnTick, Qt::UniqueConnection);
}

void StatisticsPage::OnTick() {
  ++elapsed_seconds_;
  UpdateScreenDuration();
  SetMirrorStatus(true);
}

void StatisticsPage::OnShareStopped() {
  duration_timer_.stop();
  elapsed_seconds_ = 0;
  sample_count_ = 0;
  sample_sum_ = 0;
  score_ = 0;
  UpdateScreenDuration();
  SetMirrorStatus(false);
}

void StatisticsPage::UpdateScreenShareScore(unsigned int sample) {
  ++sample_count_;
  sample_sum_ += sample;
  if (sample_count_ < 5) return;
  const uint32_t sum = sample_sum_;
  if (sum < 30)
    score_ = 3;
  else if (sum < 80)
    score_ = 6;
  else if (sum < 95)
    score_ = 7;
  else if (sum < 115)
    score_ = 8;
  else if (sum < 125)
    score_ = 9;
  else
    score_ = 10;
  ui_->numerator->setText(QString::number(score_));
  update();
  sample_count_ = 0;
  sample_sum_ = 0;
}

void StatisticsPage::DrawBlueGradienBorder(QWidget* card) {
  QPainter painter(card);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::white);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRect(0, 0, card->width(), card->height()), 6, 6);
  painter.end();
  DrawGradienBorder(card, QColor(0, 76, 255, 63), 6);
}

bool StatisticsPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    for (QWidget* card : cards_) {
      if (card != watched) continue;
      DrawBlueGradienBorder(card);
      if (card == ui_->screen_score) DrawScoreCircle(card, score_);
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
