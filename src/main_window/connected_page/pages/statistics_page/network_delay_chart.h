// The network card's chart view: mouse events become signals with the
// position in the view, rounded.
#pragma once

#include <QtCharts/QChartView>

class NetworkDelayChart : public QtCharts::QChartView {
  Q_OBJECT

 public:
  NetworkDelayChart(QtCharts::QChart* chart, QWidget* parent = nullptr);

 signals:
  void mouseMove(int x, int y);
  void mousePress(int x, int y);
  void mouseRelease(int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
