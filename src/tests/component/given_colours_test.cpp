// The colours the pages are drawn in: the named button series and the blues
// of the style sources, each the value its page is made with. A page that
// moves one of them to another blue fails here.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QString>
#include <ostream>
#include <string>

#include "component/button/color_series.h"

namespace {

// The named series' own values are held by PushButtonColoursTest.NamedSeries.

// ---- The style sources ----

// anchor: where the rule or statement starts in the file. An anchor ending in
// "{" is a style rule, read to its "}"; any other is a statement, read to the
// ";" that ends its line (style texts inside hold ";" of their own). colour:
// the value that piece must hold.
struct SourceRow {
  const char* name;
  const char* file;  // under src/
  const char* anchor;
  const char* colour;
};

const SourceRow kSources[] = {
    // Links and the code's digits.
    {"pincode_digits", "component/pincode_line_edit.cpp", "painter.setPen(QColor(QStringLiteral(\"#4981", "#4981f2"},
    {"feature_guide_link", "interrupt_dialog/feature_guide.cpp", "const QString kLinkLabel", "color:#4981F2"},
    {"permission_guide_link", "interrupt_dialog/permission/permission_dialog.cpp", "const char kGuideLinkStyle",
     "color:#4981F2"},
    {"permission_prompt_link", "interrupt_dialog/permission/permission_dialog.cpp", "const char kPromptLinkStyle",
     "color:#2B8CFF"},
    {"permission_list_minor", "interrupt_dialog/permission/permission_list_dialog.cpp", "SetMinorButtonText(",
     "#FF4981F2"},
    {"plan_dialog_link", "interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp",
     "const QString kPlanDialogLinkTemplate", "color:#2B8CFF"},
    {"plan_card_link", "min_mode/tooltips/user_experience_plan_toolstip.cpp", "const QString kPlanTipLinkTemplate",
     "color:#2B8CFF"},
    {"byom_name", "main_window/connected_page/pages/byod/byod_page.cpp", "return QStringLiteral(\"<font color=",
     "#4981F2"},
    {"byom_emoji", "main_window/connected_page/pages/byod/byod_page.cpp", "const QString emoji_font", "#4981F2"},
    {"byom_test_sound", "main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui",
     "QPushButton#check_btn {", "rgb(73, 129, 242)"},
    // Verification code and log export.
    {"code_line", "interrupt_dialog/code_verify/code_verify_num.cpp", "ui_->line->setStyleSheet(", "#FF3E7CFA"},
    {"code_digits", "interrupt_dialog/code_verify/code_verify_input.ui", "QLabel#num {", "rgba(73, 129, 242, 1)"},
    {"save_log_button", "interrupt_dialog/save_log/save_result_dialog.ui", "QPushButton#btn {", "#FF3E7CFA"},
    {"save_log_button_hover", "interrupt_dialog/save_log/save_result_dialog.ui", "QPushButton#btn:hover {",
     "#7F3E7CFA"},
    {"notice_check_hover", "interrupt_dialog/interrupt_widget_dialog.ui", "QCheckBox:hover {", "#3E7CFA"},
    // The feedback form's hovers.
    {"feedback_combo_hover", "interrupt_dialog/feedback/question_feedback_dialog.ui",
     "QComboBox:on, QComboBox:hover {", "#77A9FF"},
    {"feedback_combo_selected", "interrupt_dialog/feedback/question_feedback_dialog.ui",
     "QComboBox QAbstractItemView::item:selected {", "#468AFF"},
    {"feedback_line_hover", "interrupt_dialog/feedback/question_feedback_dialog.ui", "QLineEdit:hover {", "#77A9FF"},
    {"feedback_text_hover", "interrupt_dialog/feedback/question_feedback_dialog.ui", "QTextEdit:hover {", "#77A9FF"},
    // File share: the offer's title, the drag area, the history.
    {"offer_title", "main_window/connected_page/pages/file_share/file_share_page.cpp", "receive_dialog_->SetTitle(",
     "color:#3E7CFA;"},
    {"drag_hover_fill", "main_window/connected_page/pages/file_share/drag_area/drag_area.cpp", "painter.setBrush(",
     "#4C4981F2"},
    {"drag_hover_edge", "main_window/connected_page/pages/file_share/drag_area/drag_area.cpp", "painter.setPen(",
     "#FF4981F2"},
    {"history_tab_line", "main_window/connected_page/pages/file_share/history_list/history_list.ui",
     "QWidget[checked=\"true\"] &gt; QLabel {", "rgb(73, 129, 242)"},
    {"history_tab_text", "main_window/connected_page/pages/file_share/history_list/history_list.ui",
     "QWidget[checked=\"true\"] &gt; QPushButton {", "rgb(73, 129, 242)"},
    {"history_row_hover", "main_window/connected_page/pages/file_share/history_list/history_item.ui",
     "QWidget#widget:hover {", "rgba(62, 124, 250, 0.1)"},
    // The statistics page's values to keep and its charts.
    {"resolution_value", "main_window/connected_page/pages/statistics_page/statistics_page.ui", "#resolution_value{",
     "#FF3E7CFA"},
    {"duration_value", "main_window/connected_page/pages/statistics_page/statistics_page.ui",
     "#screen_duration_value{", "#3E7CFA"},
    {"numerator", "main_window/connected_page/pages/statistics_page/statistics_page.ui", "#numerator{", "#3E7CFA"},
    {"denominator", "main_window/connected_page/pages/statistics_page/statistics_page.ui", "#denominator{",
     "#3E7CFA"},
    {"desktop_bar", "main_window/connected_page/pages/statistics_page/statistics_page.ui", "#switch_desktop{",
     "#2B8CFF"},
    {"score_gauge", "main_window/connected_page/pages/statistics_page/statistics_page.cpp", "gradient.setColorAt(0,",
     "#3D7CFA"},
    {"delay_point", "main_window/connected_page/pages/statistics_page/network_delay_statistic.ui", "#delay_point{",
     "#3D7CFA"},
    {"delay_series", "main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp",
     "QPen delay_pen(", "#4079f6"},
    {"delay_marker", "main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp",
     "QPen pen(QBrush(QColor(\"#", "#40a0f6"},
    {"delay_marker_labels", "main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp",
     "setPointLabelsColor(", "#4079f6"},
    {"frame_rate_series", "main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp",
     "QPen pen(QColor(", "#4079f6"},
    {"frame_rate_marker", "main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp",
     "QPen pen(QBrush(QColor(\"#", "#40a0f6"},
    {"frame_rate_marker_labels", "main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp",
     "setPointLabelsColor(", "#4079f6"},
    {"frame_rate_fluent", "main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp",
     "style = QStringLiteral(\"font-size:10px;color:#2B", "#2B8CFF"},
    // The mini mode.
    {"expand_button", "min_mode/expend_toolsbar_button/expend_toolsbar_button.ui", "QWidget#widget {", "#3E7CFA"},
    {"screen_card_checked", "min_mode/tooltips/choose_screen_item.ui",
     "QWidget#main_widget[checked=&quot;true&quot;] {", "3px solid #3e7cfa"},
};

QString ReadSource(const char* file) {
  QFile f(QStringLiteral(KV_SOURCE_DIR "/") + QString::fromLatin1(file));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

void PrintTo(const SourceRow& row, std::ostream* os) { *os << row.name << " (" << row.file << ")"; }

class SourceColours : public ::testing::TestWithParam<SourceRow> {};

TEST_P(SourceColours, TheRuleHoldsItsValue) {
  const SourceRow& row = GetParam();
  const QString text = ReadSource(row.file);
  ASSERT_FALSE(text.isEmpty()) << row.file;
  const QString anchor = QString::fromUtf8(row.anchor);
  const int start = text.indexOf(anchor);
  ASSERT_GE(start, 0) << row.file << ": no " << row.anchor;
  const QString close = anchor.endsWith(QLatin1Char('{')) ? QStringLiteral("}") : QStringLiteral(";\n");
  const int end = text.indexOf(close, start + anchor.size());
  ASSERT_GT(end, start) << row.file << ": " << row.anchor << " is not closed";
  const QString piece = text.mid(start, end - start + 1);
  EXPECT_TRUE(piece.contains(QString::fromLatin1(row.colour), Qt::CaseSensitive))
      << row.file << ": " << piece.toStdString() << "\nwants " << row.colour;
}

INSTANTIATE_TEST_SUITE_P(Styles, SourceColours, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<SourceRow>& info) { return std::string(info.param.name); });

}  // namespace
