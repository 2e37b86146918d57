#include "main_window/connected_page/pages/statistics_page/frame_rate_statistics.h"

#include <QGraphicsScene>
#include <QMutexLocker>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>

#include "main_window/connected_page/pages/statistics_page/frame_rate_chart.h"
#include "ui_frame_rate_statistics.h"

using namespace QtCharts;

namespace {
// Positions shown at a time after the first, and where the plot area starts in the view.
constexpr int kRateSpan = 60;
constexpr int kRatePlotLeft = 27;
constexpr int kRateMaxPoints = 240;
constexpr int kRateKeepPoints = 120;
}  // namespace

FrameRateStatistics::FrameRateStatistics(QWidget* parent)
    : QWidget(parent),
      ui_(new Ui::FrameRateStatistics),
      data_series_(new QSplineSeries),
      ava_line_series_(new QSplineSeries),
      point_series_(new QSplineSeries),
      axis_x_(new QValueAxis),
      axis_y_(new QCategoryAxis),
      chart_view_(new FrameRateChart(&chart_)) {
  ui_->setupUi(this);
  InitWidget();
}

FrameRateStatistics::~FrameRateStatistics() {
  // The chart is a member: the view's scene must not delete it.
  if (chart_.scene()) chart_.scene()->removeItem(&chart_);
  delete ui_;
}

void FrameRateStatistics::InitWidget() {
  ui_->chart_layout->addWidget(chart_view_);
  InitChart();
  InitAxisX();
  InitAxisY();
  InitDataSeries();
  InitAvaLineSeries();
  InitPointSeries();
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
  connect(chart_view_, &FrameRateChart::mouseMove, this, &FrameRateStatistics::OnMouseMove);
}

void FrameRateStatistics::InitChart() {
  chart_.legend()->hide();
  chart_.addSeries(ava_line_series_);
  chart_.addSeries(point_series_);
  chart_.addSeries(data_series_);
  chart_.setAnimationOptions(QChart::NoAnimation);
  chart_.setMargins(QMargins(0, 0, 0, 0));
  chart_.addAxis(axis_x_, Qt::AlignBottom);
  chart_.addAxis(axis_y_, Qt::AlignLeft);
}

void FrameRateStatistics::InitAxisX() {
  axis_x_->setTickCount(2);
  axis_x_->setGridLineVisible(false);
  axis_x_->setLinePenColor(QColor(0, 0, 0, 20));
  QFont font;
  font.setPixelSize(8);
  axis_x_->setLabelsFont(font);
  axis_x_->setLabelFormat("%ds");
  axis_x_->setLabelsColor(QColor(0, 0, 0, 80));
  axis_x_->setRange(0, kRateSpan);
}

void FrameRateStatistics::InitAxisY() {
  axis_y_->append(QString(), 25);
  axis_y_->append(QStringLiteral("26"), 26);
  axis_y_->setGridLineVisible(false);
  axis_y_->setLineVisible(false);
  axis_y_->setTitleVisible(false);
  axis_y_->setShadesVisible(false);
  QFont font;
  font.setPixelSize(8);
  axis_y_->setLabelsFont(font);
  axis_y_->setLabelsColor(QColor(0, 0, 0, 80));
}

void FrameRateStatistics::InitDataSeries() {
  QPen pen(QColor("#4079f6"));
  pen.setStyle(Qt::SolidLine);
  pen.setWidth(2);
  pen.setCosmetic(false);
  data_series_->setPen(pen);
  data_series_->attachAxis(axis_x_);
  data_series_->attachAxis(axis_y_);
}

void FrameRateStatistics::InitAvaLineSeries() {
  QPen pen(QBrush(QColor(0, 0, 0, 25)), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
  ava_line_series_->setPen(pen);
  ava_line_series_->append(0, 26);
  ava_line_series_->append(655350, 26);
  ava_line_series_->attachAxis(axis_x_);
  ava_line_series_->attachAxis(axis_y_);
}

void FrameRateStatistics::InitPointSeries() {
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

void FrameRateStatistics::ApendRatePoint(int rate) {
  QMutexLocker lock(&mutex_);
  const int x = next_x_;
  max_ = 0;
  // The peak of the last positions before this sample: a new peak widens the range one sample later.
  const int count = data_series_->count();
  for (int i = count - 1; i >= 0 && i >= count - kRateSpan; --i) {
    const qreal y = data_series_->at(i).y();
    if (y > max_) max_ = static_cast<int>(y);
  }
  axis_y_->setRange(0, qreal(max_) + 10);
  data_series_->append(x, rate);
  if (scroll_pos_ < x) {
    ++scroll_pos_;
    chart_.scroll(chart_.plotArea().width() / kRateSpan, 0);
  }
  ++next_x_;
  if (data_series_->count() >= kRateMaxPoints) data_series_->removePoints(0, kRateKeepPoints);
  if (!inspecting_) SetStateLabel(rate);
}

void FrameRateStatistics::SetStateLabel(int value) {
  QString style;
  QString word;
  if (value >= 27) {
    style = QStringLiteral("font-size:10px;color:#2B8CFF;");
    word = tr("Fluent");
  } else if (value >= 11) {
    style = QStringLiteral("font-size:10px;color:black;");
    word = tr("Normal");
  } else {
    style = QStringLiteral("font-size:10px;color:red;");
    word = tr("Bad");
  }
  ui_->state->setStyleSheet(style);
  ui_->state->setText(inspecting_ ? QString::number(value) : word);
}

void FrameRateStatistics::OnMouseMove(int x, int /*y*/) {
  QMutexLocker lock(&mutex_);
  const qreal width = chart_.plotArea().width();
  // No layout yet: no slot can be told.
  if (width <= 0) return;
  const int slot = static_cast<int>((kRateSpan * x - kRateSpan * kRatePlotLeft) / width);
  const int count = data_series_->count();
  if (slot < 0 || slot > kRateSpan || slot >= count) {
    point_series_->clear();
    inspecting_ = false;
    return;
  }
  const QPointF point = count < kRateSpan + 1 ? data_series_->at(slot) : data_series_->at(slot + count - kRateSpan - 1);
  // The label first: the first hover after live state still shows the word.
  SetStateLabel(static_cast<int>(point.y()));
  point_series_->clear();
  inspecting_ = true;
  const qreal at = scroll_pos_ - kRateSpan + slot;
  point_series_->append(at, qreal(max_) + 10);
  point_series_->append(at, -10);
}
