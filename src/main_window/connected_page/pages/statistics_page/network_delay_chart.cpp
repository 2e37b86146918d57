#include "main_window/connected_page/pages/statistics_page/network_delay_chart.h"

#include <QMouseEvent>

// Moves without a pressed button are what the hover needs; the base
// handlers are not called: the card only wants the positions.
NetworkDelayChart::NetworkDelayChart(QtCharts::QChart* chart, QWidget* parent) : QtCharts::QChartView(chart, parent) {
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

void NetworkDelayChart::mousePressEvent(QMouseEvent* event) {
  emit mousePress(qRound(event->localPos().x()), qRound(event->localPos().y()));
}
void NetworkDelayChart::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMove(qRound(event->localPos().x()), qRound(event->localPos().y()));
}
void NetworkDelayChart::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseRelease(qRound(event->localPos().x()), qRound(event->localPos().y()));
}
