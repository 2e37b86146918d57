// Shared pieces of the statistics page tests: a reader of the page's, the
// cards' and the options panel's inner state, and small waits.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>
#include <chrono>
#include <functional>
#include <string>

#include "main_window/connected_page/pages/mirror_page/mirror_options/option_item.h"
#include "main_window/connected_page/pages/mirror_page/mirror_options/options.h"
#include "main_window/connected_page/pages/statistics_page/frame_rate_chart.h"
#include "main_window/connected_page/pages/statistics_page/frame_rate_statistics.h"
#include "main_window/connected_page/pages/statistics_page/network_delay_chart.h"
#include "main_window/connected_page/pages/statistics_page/network_delay_statistic.h"
#include "main_window/connected_page/pages/statistics_page/statistics_page.h"
#include "testsupport/log_file.h"

class StatisticsTestPeer {
 public:
  // The frame-rate card.
  static QtCharts::QSplineSeries* Data(FrameRateStatistics& c) { return c.data_series_; }
  static QtCharts::QSplineSeries* Line(FrameRateStatistics& c) { return c.ava_line_series_; }
  static QtCharts::QSplineSeries* Marker(FrameRateStatistics& c) { return c.point_series_; }
  static QtCharts::QValueAxis* AxisX(FrameRateStatistics& c) { return c.axis_x_; }
  static QtCharts::QCategoryAxis* AxisY(FrameRateStatistics& c) { return c.axis_y_; }
  static QtCharts::QChart& Chart(FrameRateStatistics& c) { return c.chart_; }
  static FrameRateChart* View(FrameRateStatistics& c) { return c.chart_view_; }
  static bool Inspecting(FrameRateStatistics& c) { return c.inspecting_; }
  static int ScrollPos(FrameRateStatistics& c) { return c.scroll_pos_; }
  static int Max(FrameRateStatistics& c) { return c.max_; }
  // The network card.
  static QtCharts::QSplineSeries* Delay(NetworkDelayStatistic& c) { return c.delay_series_; }
  static QtCharts::QSplineSeries* Signal(NetworkDelayStatistic& c) { return c.signal_series_; }
  static QtCharts::QSplineSeries* Line(NetworkDelayStatistic& c) { return c.ava_line_series_; }
  static QtCharts::QSplineSeries* Marker(NetworkDelayStatistic& c) { return c.point_series_; }
  static QtCharts::QValueAxis* AxisX(NetworkDelayStatistic& c) { return c.axis_x_; }
  static QtCharts::QCategoryAxis* AxisY(NetworkDelayStatistic& c) { return c.axis_y_; }
  static QtCharts::QChart& Chart(NetworkDelayStatistic& c) { return c.chart_; }
  static NetworkDelayChart* View(NetworkDelayStatistic& c) { return c.chart_view_; }
  static bool Inspecting(NetworkDelayStatistic& c) { return c.inspecting_; }
  // The page.
  static uint32_t Score(StatisticsPage& p) { return p.score_; }
  static QTimer& Timer(StatisticsPage& p) { return p.duration_timer_; }
  static void SetElapsed(StatisticsPage& p, uint64_t seconds) { p.elapsed_seconds_ = seconds; }
  static void ServiceReady(StatisticsPage& p, ServiceClass c) { p.OnServiceInitSuccess(c); }
  // The options panel.
  static QSharedPointer<PermissionDialog> Prompt(Options& o) { return o.permission_dialog_; }
};

namespace statistics_test {

using namespace std::chrono_literals;

// Turns the event loop until the predicate holds or the limit passes.
inline bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// The label's text under the widget.
inline QString Text(QWidget* root, const char* name) {
  auto* label = root->findChild<QLabel*>(name);
  return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// An option row's whole name: its label's text, or, when the label elides
// (a visible part of the name and "…"), the row's tool tip that it begins;
// "<cut>" for a label whose text is neither.
inline QString OptionName(QWidget* row) {
  const QString shown = Text(row, "option_name_");
  if (!shown.endsWith(QChar(0x2026))) return row->toolTip().isEmpty() ? shown : QStringLiteral("<cut>");
  const QString tip = row->toolTip();
  return shown.size() > 1 && tip.startsWith(shown.chopped(1)) && tip.size() >= shown.size() ? tip
                                                                                           : QStringLiteral("<cut>");
}

}  // namespace statistics_test
