#include "main_window/connected_page/pages/statistics_page/network_delay_statistic.h"

#include <QGraphicsScene>
#include <QMutexLocker>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>

#include "main_window/connected_page/pages/statistics_page/network_delay_chart.h"
#include "ui_network_delay_statistic.h"

using namespace QtCharts;

namespace {
// Positions shown at a time after the first, and where the plot area starts in the view.
constexpr int kDelaySpan = 60;
constexpr int kDelayPlotLeft = 27;
constexpr int kDelayMaxPoints = 240;
constexpr int kDelayKeepPoints = 120;
}  // namespace

NetworkDelayStatistic::NetworkDelayStatistic(QWidget* parent)
    : QWidget(parent),
      ui_(new Ui::NetworkDelayStatistic),
      delay_series_(new QSplineSeries),
      signal_series_(new QSplineSeries),
      ava_line_series_(new QSplineSeries),
      point_series_(new QSplineSeries),
      axis_x_(new QValueAxis),
      axis_y_(new QCategoryAxis),
      chart_view_(new NetworkDelayChart(&chart_)) {
  ui_->setupUi(this);
  InitWidget();
}

NetworkDelayStatistic::~NetworkDelayStatistic() {
  // The chart is a member: the view's scene must not delete it.
  if (chart_.scene()) chart_.scene()->removeItem(&chart_);
  delete ui_;
}

void NetworkDelayStatistic::InitWidget() {
  ui_->chart_layout->addWidget(chart_view_);
  InitChart();
  InitAxisX();
  InitAxisY();
  InitDataSeries();
  InitPointSeries();
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
  InitAvaLineSeries();
  connect(chart_view_, &NetworkDelayChart::mouseMove, this, &NetworkDelayStatistic::OnMouseMove);
}

void NetworkDelayStatistic::InitChart() {
  chart_.legend()->hide();
  chart_.addSeries(ava_line_series_);
  chart_.addSeries(point_series_);
  chart_.addSeries(delay_series_);
  chart_.addSeries(signal_series_);
  chart_.setAnimationOptions(QChart::NoAnimation);
  chart_.setMargins(QMargins(0, 0, 0, 0));
  chart_.addAxis(axis_x_, Qt::AlignBottom);
  chart_.addAxis(axis_y_, Qt::AlignLeft);
}

void NetworkDelayStatistic::InitAxisX() {
  axis_x_->setTickCount(2);
  axis_x_->setGridLineVisible(false);
  axis_x_->setLinePenColor(QColor(0, 0, 0, 20));
  QFont font;
  font.setPixelSize(8);
  axis_x_->setLabelsFont(font);
  axis_x_->setLabelFormat("%ds");
  axis_x_->setLabelsColor(QColor(0, 0, 0, 80));
  axis_x_->setRange(0, kDelaySpan);
}

void NetworkDelayStatistic::InitAxisY() {
  axis_y_->append(QStringLiteral("0"), 0);
  axis_y_->setGridLineVisible(false);
  axis_y_->setLineVisible(false);
  axis_y_->setTitleVisible(false);
  axis_y_->setShadesVisible(false);
  QFont font;
  font.setPixelSize(8);
  axis_y_->setLabelsFont(font);
  axis_y_->setLabelsColor(QColor(0, 0, 0, 80));
}

void NetworkDelayStatistic::InitDataSeries() {
  QPen delay_pen(QColor("#4079f6"));
  delay_pen.setStyle(Qt::SolidLine);
  delay_pen.setWidth(2);
  delay_pen.setCosmetic(false);
  delay_series_->setPen(delay_pen);
  delay_series_->attachAxis(axis_x_);
  delay_series_->attachAxis(axis_y_);
  QPen signal_pen(QColor("#EF0F6B"));
  signal_pen.setStyle(Qt::SolidLine);
  signal_pen.setWidth(2);
  signal_series_->setPen(signal_pen);
  signal_series_->attachAxis(axis_x_);
  signal_series_->attachAxis(axis_y_);
}

void NetworkDelayStatistic::InitAvaLineSeries() {
  QPen pen(QBrush(QColor(0, 0, 0, 25)), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
  ava_line_series_->setPen(pen);
  ava_line_series_->append(0, 0);
  ava_line_series_->append(655350, 0);
  ava_line_series_->attachAxis(axis_x_);
  ava_line_series_->attachAxis(axis_y_);
}

void NetworkDelayStatistic::InitPointSeries() {
  QPen pen(QBrush(QColor("#40a0f6")), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
  point_series_->setPen(pen);
  point_series_->setPointLabelsVisible(true);
  QFont font;
  font.setPointSize(10);
  point_series_->setPointLabelsFont(font);
  point_series_->setPointLabelsColor(QColor("#4079f6"));
  point_series_->setPointLabelsFormat("@yPoint");
  point_series_->setPointsVisible(true);
  point_series_->attachAxis(axis_x_);
  point_series_->attachAxis(axis_y_);
}

void NetworkDelayStatistic::ApendNetworkDataPoint(int delay, int signal) {
  QMutexLocker lock(&mutex_);
  const int x = next_x_;
  delay_series_->append(x, delay);
  signal_series_->append(x, signal);
  low_ = 0;
  high_ = 1000;
  axis_y_->setRange(-10, 1010);
  if (scroll_pos_ < x) {
    ++scroll_pos_;
    chart_.scroll(chart_.plotArea().width() / kDelaySpan, 0);
  }
  ++next_x_;
  if (delay_series_->count() >= kDelayMaxPoints) {
    delay_series_->removePoints(0, kDelayKeepPoints);
    signal_series_->removePoints(0, kDelayKeepPoints);
  }
}

void NetworkDelayStatistic::SetLableText(int delay, int signal) {
  if (inspecting_) {
    ui_->delay->setText(QString::number(delay) + QStringLiteral("ms"));
    ui_->signal->setText(QString::number(signal) + QStringLiteral("db"));
  } else {
    ui_->delay->setText(tr("Delay"));
    ui_->signal->setText(tr("Signal"));
  }
}

void NetworkDelayStatistic::OnMouseMove(int x, int /*y*/) {
  QMutexLocker lock(&mutex_);
  const qreal width = chart_.plotArea().width();
  // No layout yet: no slot can be told.
  if (width <= 0) return;
  const int slot = static_cast<int>((kDelaySpan * x - kDelaySpan * kDelayPlotLeft) / width);
  const int count = signal_series_->count();
  if (slot < 0 || slot > kDelaySpan || slot >= count) {
    point_series_->clear();
    inspecting_ = false;
    SetLableText(0, 0);
    return;
  }
  const int index = count < kDelaySpan + 1 ? slot : slot + count - kDelaySpan - 1;
  const QPointF delay = delay_series_->at(index);
  const QPointF signal = signal_series_->at(index);
  point_series_->clear();
  inspecting_ = true;
  const qreal at = scroll_pos_ - kDelaySpan + slot;
  point_series_->append(at, 2.0 * high_);
  point_series_->append(at, 2.0 * low_);
  SetLableText(static_cast<int>(delay.y()), static_cast<int>(signal.y()));
}
