// The statistics page's frame-rate card: one sample a second on a spline
// that scrolls sideways over 61 positions, a dashed line at 26, a state word
// in the header, and a marker with the sample's value while the mouse
// inspects a past sample.
#pragma once

#include <QMutex>
#include <QWidget>
#include <QtCharts/QChart>

namespace QtCharts {
class QSplineSeries;
class QValueAxis;
class QCategoryAxis;
}  // namespace QtCharts

namespace Ui {
class FrameRateStatistics;
}

class FrameRateChart;

class FrameRateStatistics : public QWidget {
  Q_OBJECT

 public:
  explicit FrameRateStatistics(QWidget* parent = nullptr);
  ~FrameRateStatistics() override;

  void ApendRatePoint(int rate);
  void SetStateLabel(int value);

 private:
  friend class StatisticsTestPeer;  // tests only

  void InitWidget();
  void InitChart();
  void InitAxisX();
  void InitAxisY();
  void InitDataSeries();
  void InitAvaLineSeries();
  void InitPointSeries();
  void OnMouseMove(int x, int y);

  Ui::FrameRateStatistics* ui_;
  // Series and axes belong to the chart once added.
  QtCharts::QSplineSeries* data_series_;
  QtCharts::QSplineSeries* ava_line_series_;
  QtCharts::QSplineSeries* point_series_;
  int next_x_ = 0;
  int scroll_pos_ = 60;
  bool inspecting_ = false;
  QtCharts::QChart chart_;
  QtCharts::QValueAxis* axis_x_;
  QtCharts::QCategoryAxis* axis_y_;
  FrameRateChart* chart_view_;
  QMutex mutex_;
  int max_ = 0;
};
