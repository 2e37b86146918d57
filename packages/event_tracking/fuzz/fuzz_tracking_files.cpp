// Arbitrary bytes as the result file and as one events-file line: the resume
// point read back and the body a line upload would post (recorded, not sent).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "common/tracking.h"

namespace {

tracking::Tracking& Tracker() {
  static tracking::Tracking* tracker = [] {
    static char dir[] = "/tmp/fuzz_tracking_files-XXXXXX";
    if (::mkdtemp(dir) != nullptr) {
      ::setenv("TMPDIR", dir, 1);
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      });
    }
    ReportInfo info;
    info.appid = "fuzz";
    info.file_name = "fuzz_files";
    return new tracking::Tracking(info);
  }();
  return *tracker;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  auto& tracker = Tracker();
  if (std::FILE* file = std::fopen(tracker.ResultFilePath().c_str(), "wb")) {
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
  }
  (void)tracker.GetLastFlushResultByFile();

  const std::string line = input.substr(0, input.find('\n'));
  const nlohmann::json common = {{"k", "v"}};
  std::string sent;
  const auto result = tracking::Tracking::UploadLine(line, common, [&](const std::string& body) {
    sent = body;
    return true;
  });
  if (result == tracking::Tracking::LineResult::kSent) {
    // What was posted is the line's object with "$cp" set.
    const auto posted = nlohmann::json::parse(sent);
    if (!posted.is_object() || posted.at("$cp") != common) __builtin_trap();
  } else if (!sent.empty()) {
    __builtin_trap();
  }
  return 0;
}
