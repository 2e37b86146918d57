// Runs the fake helper daemon as a child process on a loopback port and
// reads back what it recorded: connections and calls with their fields.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace daemon_peer {

class TestDaemon {
 public:
  // answers: "METHOD=KIND[:MESSAGE[:CODE]]" each. Port 0: a free port,
  // another one when that is taken first; else that port and no --port.
  TestDaemon(const std::string& program, const std::vector<std::string>& answers, bool own_port = false)
      : record_(dir_.path() + "/record.tsv") {
    for (int attempt = 0; attempt < 5 && !child_; ++attempt) {
      std::vector<std::string> argv{program, "--record", record_};
      port_ = own_port ? 46101 : testsupport::FreePort();
      if (!own_port) argv.insert(argv.end(), {"--port", std::to_string(port_)});
      for (const auto& a : answers) argv.insert(argv.end(), {"--answer", a});
      auto child = testsupport::ChildProcess::Spawn(argv);
      if (child->WaitForPort(port_)) child_ = std::move(child);
    }
    // The readiness probe's connection is recorded from its own thread.
    if (child_) testsupport::WaitFor([this] { return Connections() >= 1; });
  }
  ~TestDaemon() {
    if (child_) child_->Stop();
  }

  bool running() const { return child_ != nullptr; }
  int port() const { return port_; }

  // Recorded lines, split at tabs.
  std::vector<std::vector<std::string>> Records() const {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(record_);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::stringstream s(line);
      std::string field;
      while (std::getline(s, field, '\t')) fields.push_back(field);
      if (!line.empty() && line.back() == '\t') fields.emplace_back();
      out.push_back(fields);
    }
    return out;
  }
  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> out;
    for (auto& r : Records()) {
      if (!r.empty() && r[0] == "call") out.emplace_back(r.begin() + 1, r.end());
    }
    return out;
  }
  // Connections accepted, the readiness probe included.
  size_t Connections() const {
    size_t n = 0;
    for (auto& r : Records()) n += !r.empty() && r[0] == "connect";
    return n;
  }

 private:
  testsupport::TempDir dir_{"daemon"};
  std::string record_;
  int port_ = 0;
  std::unique_ptr<testsupport::ChildProcess> child_;
};

}  // namespace daemon_peer
