// The application's single entry to analytics: owns the event-tracking
// controller, configures it on first use, and sends events either at once
// (Report) or after collecting their properties (SetEventProperty, ETReport).
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tracking {
class Event;
class EventTrackingController;
}  // namespace tracking

class EventReport : public QObject {
  Q_OBJECT

 public:
  // Created on the first call (needs the Qt application for the screen size).
  static EventReport* Instance();
  ~EventReport() override;

  void Start();
  void Close();

  // An event without properties.
  void Report(const std::string& code);
  // One property of the pending event of the code; T is std::string, bool,
  // int, unsigned int or const char*.
  template <typename T>
  void SetEventProperty(std::string code, std::string key, T value);
  // Sends the pending event of the code and forgets it.
  void ETReport(const std::string& code);
  // T is std::string.
  template <typename T>
  void SetCommonProperty(std::string key, T value);

  // The application id for a client version: development for "Unknown",
  // else test or product as KVS_TEST says.
  static std::string GetAppid(const QString& version);

 private:
  explicit EventReport(QObject* parent = nullptr);
  void InitEventReoprtOBj();
  static bool IsTestingEnv();

  std::unique_ptr<tracking::EventTrackingController> controller_;
  std::map<std::string, std::shared_ptr<tracking::Event>> events_;
  std::recursive_mutex mutex_;
};
