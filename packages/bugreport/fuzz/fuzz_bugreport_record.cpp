// Input: a record upload reply, a NUL, then property pairs "key\0value\0...".
#include <cstddef>
#include <cstdint>
#include <string>

#include "bugreport/data/record_json.h"
#include "bugreport/data/report_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string reply = input.substr(0, split);
  std::string id;
  const int status = bugreport::ReadReportId(reply, &id);
  if (status != 0 && !id.empty()) __builtin_trap();
  const std::string encoded = bugreport::EncodePathSegment(id);
  if (encoded.find_first_of("/?#") != std::string::npos) __builtin_trap();

  bugreport::ReportInfo info;
  size_t pos = split == std::string::npos ? input.size() : split + 1;
  while (pos < input.size()) {
    size_t key_end = input.find('\0', pos);
    if (key_end == std::string::npos) key_end = input.size();
    size_t value_end = key_end < input.size() ? input.find('\0', key_end + 1) : input.size();
    if (value_end == std::string::npos) value_end = input.size();
    const std::string key = input.substr(pos, key_end - pos);
    const std::string value = key_end < input.size() ? input.substr(key_end + 1, value_end - key_end - 1) : "";
    info.SetProperty(key, value);
    pos = value_end + 1;
  }
  info.GetContent();
  bugreport::BaseInfo base;
  base.appName = "app";
  const nlohmann::json record = bugreport::BuildRecord(bugreport::MakeBaseRecord(base), info);
  if (!record.empty()) {
    try {
      bugreport::DumpCompact(record);
    } catch (...) {
      __builtin_trap();
    }
  }
  return 0;
}
