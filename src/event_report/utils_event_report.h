// Analytics of the program's life and its small dialogs, and the start-up
// check whether the previous run crashed.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "event_report/event_define.h"

namespace event {

// Whether the folder holds a crash report of the previous run: a file
// "*.<suffix>" whose whole name matches the pattern, whose capture group
// equals the previous run's process id and which is at most 30 days old.
// The first call of a process reads the previous id and stores the current.
bool IsCrash(const QString& folder, const QString& suffix, QString pattern, int group);

// The crash-report name pattern of a program, the name taken literally.
QString CrashReportPattern(const QString& program, const QString& suffix);

class UtilsEventReport {
 public:
  UtilsEventReport() {}
  void StartDuration(int64_t seconds);
  void StartTime();
  void FeedbackToggle(UIPosition position);
  void ExperienceScorePop();
  void ExperienceScore(int score, std::string detail);
  void AboutToggle(UIPosition position);
  void ShowToolBar();
  void AudioDriverException(bool fixed, const std::string& error_msg);
  void MoreUltrasound(bool on);
  void ReportLaunchDeamonStatus(std::string status);
  void ReportAudioApplyPolicyType(std::string type);
  void ReportFirstCreateStreamSinkSuccess(std::string success);
  void GoUpdateGpuDriverVersion(const std::string& manufacturer, const std::string& driver_version);

  // Decided once per process; later calls return the same answer.
  bool IsApplicationCrash();
  // Reports "app_crash" when the previous run crashed.
  void CrashStatistics();
};

}  // namespace event
