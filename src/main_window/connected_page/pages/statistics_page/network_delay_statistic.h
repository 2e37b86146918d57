// The statistics page's network card: the delay and a signal value, one
// sample each a second, on splines that scroll sideways over 61 positions,
// and a marker with the sample's values in the header while the mouse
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
class NetworkDelayStatistic;
}

class NetworkDelayChart;

class NetworkDelayStatistic : public QWidget {
  Q_OBJECT

 public:
  explicit NetworkDelayStatistic(QWidget* parent = nullptr);
  ~NetworkDelayStatistic() override;

  void ApendNetworkDataPoint(int delay, int signal);
  void SetLableText(int delay, int signal);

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

  Ui::NetworkDelayStatistic* ui_;
  // Series and axes belong to the chart once added.
  QtCharts::QSplineSeries* delay_series_;
  QtCharts::QSplineSeries* signal_series_;
  QtCharts::QSplineSeries* ava_line_series_;
  QtCharts::QSplineSeries* point_series_;
  int next_x_ = 0;
  int scroll_pos_ = 60;
  bool inspecting_ = false;
  QtCharts::QChart chart_;
  QtCharts::QValueAxis* axis_x_;
  QtCharts::QCategoryAxis* axis_y_;
  QMutex mutex_;
  NetworkDelayChart* chart_view_;
  int low_ = 0;
  int high_ = 1000;
};
