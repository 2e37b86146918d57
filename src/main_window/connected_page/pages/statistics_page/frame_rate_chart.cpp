#include "main_window/connected_page/pages/statistics_page/frame_rate_chart.h"

#include <QMouseEvent>

// The base handlers are not called: the card only wants the positions.
// Moves without a pressed button are what the hover needs.
FrameRateChart::FrameRateChart(QtCharts::QChart* chart, QWidget* parent) : QtCharts::QChartView(chart, parent) {
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

void FrameRateChart::mousePressEvent(QMouseEvent* event) {
  emit mousePress(qRound(event->localPos().x()), qRound(event->localPos().y()));
}
void FrameRateChart::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMove(qRound(event->localPos().x()), qRound(event->localPos().y()));
}
void FrameRateChart::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseRelease(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

