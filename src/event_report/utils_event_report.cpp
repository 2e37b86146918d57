#include "event_report/utils_event_report.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <regex>

#include "config/setting.h"
#include "event_report/event_builder.h"

namespace event {

namespace {

constexpr qint64 kCrashWindowSeconds = 2592000;  // 30 days

// The previous run's process id, read once; the current one takes its place.
const QString& PreviousPid() {
  static const QString previous = [] {
    const QString old = Setting::GetInstance()->GetValueInternal<QString>(Setting::kLastPid);
    Setting::SetValue<QString>(Setting::kLastPid, QString::number(QCoreApplication::applicationPid()));
    return old;
  }();
  return previous;
}

QString EscapeForRegex(const QString& text) {
  static const QString special = QStringLiteral("\\^$.|?*+()[]{}/");
  QString out;
  out.reserve(text.size() * 2);
  for (const QChar c : text) {
    if (special.contains(c)) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

bool decided = false;
bool crashed = false;

}  // namespace

QString CrashReportPattern(const QString& program, const QString& suffix) {
  return QStringLiteral("^%1-(\\d+)-(\\d+)-(\\d+)-(\\d+).%2$").arg(EscapeForRegex(program), suffix);
}

bool IsCrash(const QString& folder, const QString& suffix, QString pattern, int group) {
  const QString& previous = PreviousPid();
  if (previous.isEmpty() || group < 0) return false;
  try {
    const std::regex name_pattern(pattern.toStdString(), std::regex::ECMAScript);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.%1").arg(suffix)}, QDir::Files, QDir::Unsorted);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& file : files) {
      const std::string name = file.fileName().toStdString();
      std::smatch match;
      if (!std::regex_match(name, match, name_pattern)) continue;
      if (match.size() < static_cast<size_t>(group)) continue;
      if (QString::fromStdString(match[group].str()) != previous) continue;
      const QDateTime modified = file.lastModified();
      const qint64 age_ms = modified.msecsTo(now);
      if (age_ms < 0 || age_ms / 1000 > kCrashWindowSeconds) continue;
      KVLOGE(utils::kLogTag, "crash on last run! data time:{}",
             modified.toString(QStringLiteral("yyyy-MM-dd_HH:mm:ss:zzz")).toStdString());
      return true;
    }
  } catch (const std::exception& e) {
    KVLOGW(utils::kLogTag, "crash report search failed: {}", e.what());
  }
  return false;
}

void UtilsEventReport::StartDuration(int64_t seconds) {
  EventBuilder("quit_pc").Int("duration", Low32(seconds)).Send();
}

void UtilsEventReport::StartTime() { ReportPlain("open_app"); }

void UtilsEventReport::FeedbackToggle(UIPosition position) {
  EventBuilder("click_problem").Text("trigger_pos", GetUIPositionStr(position)).Send();
}

void UtilsEventReport::ExperienceScorePop() { ReportPlain("pop_experience_score"); }

void UtilsEventReport::ExperienceScore(int score, std::string detail) {
  EventBuilder("experience_score").Int("nps_score", score).Text("nps_detail", detail).Send();
}

void UtilsEventReport::AboutToggle(UIPosition position) {
  EventBuilder("click_about").Text("trigger_pos", GetUIPositionStr(position)).Send();
}

void UtilsEventReport::ShowToolBar() { ReportPlain("click_show_toolbar"); }

void UtilsEventReport::AudioDriverException(bool fixed, const std::string& error_msg) {
  EventBuilder("audio_driver_exception").Text("fix", GetBoolStr(fixed)).Text("error_msg", error_msg).Send();
}

void UtilsEventReport::MoreUltrasound(bool on) {
  EventBuilder("more_ultrasound").Text("switch", GetBoolStr(on)).Send();
}

void UtilsEventReport::ReportLaunchDeamonStatus(std::string status) {
  EventBuilder("report_launchdeamon_status").Text("status", status).Send();
}

void UtilsEventReport::ReportAudioApplyPolicyType(std::string type) {
  EventBuilder("audio_apply_policy_type").Text("type", type).Send();
}

void UtilsEventReport::ReportFirstCreateStreamSinkSuccess(std::string success) {
  EventBuilder("first_create_stream_sink_success").Text("isSuccess", success).Send();
}

void UtilsEventReport::GoUpdateGpuDriverVersion(const std::string& manufacturer, const std::string& driver_version) {
  EventBuilder("go_update_gpu_driver_version")
      .Text("manufacture", manufacturer)
      .Text("cur_driver_version", driver_version)
      .Send();
}

bool UtilsEventReport::IsApplicationCrash() {
  if (decided) return crashed;
  decided = true;
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const QString folder = QDir::homePath() + QStringLiteral("/Library/Logs/DiagnosticReports");
  crashed = IsCrash(folder, QStringLiteral("crash"), CrashReportPattern(program, QStringLiteral("crash")), 4);
  if (!crashed) crashed = IsCrash(folder, QStringLiteral("ips"), CrashReportPattern(program, QStringLiteral("ips")), 4);
  return crashed;
}

void UtilsEventReport::CrashStatistics() {
  if (IsApplicationCrash()) {
    KVLOGI(utils::kLogTag, "app crash");
    ReportPlain("app_crash");
  } else {
    KVLOGI(utils::kLogTag, "app not crash");
  }
}

}  // namespace event
