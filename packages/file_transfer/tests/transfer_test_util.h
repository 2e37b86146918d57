// Helpers of the file-transfer network tests: log counts, file checks and
// a service that captures the session context.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_protocol.h"
#include "testsupport/log_file.h"
#include "vexa/context/context.h"
#include "vexa/protocol/i_service.h"

namespace transfer_test {

using nlohmann::json;
using namespace vexa::transfer;

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Lines the client's pipes logged as sent with this text.
inline size_t SentCount(const std::string& text) {
  size_t count = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (line.find("-VexaCore]") != std::string::npos && line.find("] Send: ") != std::string::npos) ++count;
  }
  return count;
}

// md5sum's digest, upper case.
inline std::string Md5sum(const std::string& path) {
  FILE* pipe = ::popen(("md5sum '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return {};
  char buf[33] = {0};
  const size_t n = std::fread(buf, 1, 32, pipe);
  ::pclose(pipe);
  std::string digest(buf, n);
  for (auto& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return digest;
}

// cmp finds the two files equal.
inline bool Same(const std::string& a, const std::string& b) {
  return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
}

inline std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Stands in for a file-transfer service and keeps what the transport gives it.
class CaptureService : public vexa::v1::IService {
 public:
  CaptureService(std::string id, std::string partner) : id_(std::move(id)), partner_(std::move(partner)) {}
  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_; }
  std::vector<std::string> GetFeatures() const override { return std::vector<std::string>(std::begin(kFeatures), std::end(kFeatures)); }
  json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return kVersionName; }
  std::string InitSession(const std::string&, const vexa::v1::Context& context) override {
    std::lock_guard<std::mutex> lock(mutex_);
    context_ = context;
    return "{}";
  }
  bool SetupSession(const std::string&, const std::string& config) override {
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = config;
    return true;
  }
  void Disconnect(const std::string&) override {}
  void Shutdown() override {}

  vexa::v1::Context Context() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return context_;
  }
  json Config() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return json::parse(config_);
  }

 private:
  const std::string id_;
  const std::string partner_;
  mutable std::mutex mutex_;
  vexa::v1::Context context_;
  std::string config_ = "{}";
};

// The client and session ids both ends of the transfer tests use.
inline constexpr char kClient[] = "client-uuid";
inline constexpr char kSession[] = "receiver-uuid";

// Pipe plugin lists of the transfer kinds.
inline const std::vector<std::string> kUdc = {"crypto", "stream_split", "udc"};
inline const std::vector<std::string> kTcpBoth = {"crypto", "stream_split"};
inline const std::vector<std::string> kTcpPlain = {};
inline const std::vector<std::string> kTcpIndependent = {"independent_session_pipe"};

}  // namespace transfer_test
