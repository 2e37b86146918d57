// Analytics scenarios: each runs in a child process (the facade is configured
// once per process) with a GUI application on the offscreen platform, fresh
// home, data and temporary folders, and the test cloud on loopback, to which
// the facade's upload-address lookup is pointed before its first use.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cloud_peer/test_cloud.h"
#include "event_report/event_report_config.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace reporttest {

using Env = std::map<std::string, std::optional<std::string>>;
using nlohmann::json;

struct Scene {
  std::string root;
  std::string home;
  std::string data;
  cloud_peer::TestCloud* cloud = nullptr;
};

inline size_t LogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// An event as the cloud should get it (without "$ts").
inline json Ev(const std::string& code, json properties = json::object()) {
  properties["$code"] = code;
  return properties;
}

// Every event of every upload so far, in arrival order, "$ts" removed (each
// must have had one).
inline std::vector<json> Uploaded(const cloud_peer::TestCloud& cloud) {
  std::vector<json> out;
  for (const auto& request : cloud.Requests("POST", cloud_peer::TestCloud::kTrackingUploadPath)) {
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("$sp")) {
      ADD_FAILURE() << "unreadable upload: " << request.body;
      continue;
    }
    for (json event : body.at("$sp")) {
      EXPECT_TRUE(event.contains("$ts")) << event.dump();
      event.erase("$ts");
      out.push_back(event);
    }
  }
  return out;
}

inline bool WaitForEvents(const cloud_peer::TestCloud& cloud, size_t count,
                          std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  return testsupport::WaitFor([&] { return Uploaded(cloud).size() >= count; }, limit);
}

inline std::string Dump(const std::vector<json>& events) {
  std::string out;
  for (const auto& e : events) out += e.dump() + "\n";
  return out;
}

// Runs the body in a child as described above; env adds or overrides
// variables (KVS_TEST is unset unless given).
inline void InScene(const std::function<void(Scene&)>& body, Env env = {}) {
  testsupport::TempDir dir("event-report");
  Scene scene;
  scene.root = dir.path();
  scene.home = scene.root + "/home";
  scene.data = scene.root + "/data";
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) ::mkdir((scene.root + sub).c_str(), 0700);
  Env full{{"HOME", scene.home},
           {"XDG_DATA_HOME", scene.data},
           {"XDG_CONFIG_HOME", scene.root + "/config"},
           {"XDG_CACHE_HOME", scene.root + "/cache"},
           {"TMPDIR", scene.root + "/tmp"},
           {"KVS_TEST", std::nullopt}};
  for (auto& [name, value] : env) full[name] = value;
  const auto result = testsupport::RunInChild(full, [&] {
    int argc = 1;
    char name[] = "corvane_event_report_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    cloud_peer::TestCloud cloud;
    event::GetEventReportConfig().strategy_origin = cloud.BaseUrl();
    scene.cloud = &cloud;
    body(scene);
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

}  // namespace reporttest
