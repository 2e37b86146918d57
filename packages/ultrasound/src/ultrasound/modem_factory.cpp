#include "ultrasound/modem_factory.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include "kvlog/log_fmt.h"
#include "ultrasound/modem/demodulator/fdm_demodulator.h"
#include "ultrasound/modem/demodulator/group_demodulator.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/tag.h"
#include "ultrasound/version.h"

namespace ultrasound {

namespace {

// Bounds beyond the modems' own limits keep a hostile text from asking for
// huge buffers or tone tables.
constexpr int kMaxDurationMs = 1000;
constexpr int kMaxChecksumLen = 1024;
constexpr int kMaxMfskTones = 254;  // symbols, marks included, fit in a byte
constexpr int kMaxFdmTones = 60;    // the combination table's size
constexpr int kMaxGroupBits = 4096;
constexpr double kMaxToneFrequency = 24000;

struct MfskFields {
  int duration_ms = 0;
  int n = 0;
  double spacing = 0;
  double reserved1 = 0;
  int checksum_len = 0;
  double start_freq = 0;
  double reserved2 = 0;
};

struct FdmFields {
  int duration_ms = 0;
  int n = 0;
  int m = 0;
  int spacing = 0;
  int checksum_len = 0;
};

// Reads a number and the one separator character after it.
template <typename T>
bool ReadField(std::istringstream& in, T* value, bool last = false) {
  if (!(in >> *value)) return false;
  in.get();
  return last || !in.fail();
}

bool Replace(std::string& text, const std::string& find, const std::string& replacement) {
  size_t pos = text.find(find);
  if (pos == std::string::npos) return false;
  text.replace(pos, find.size(), replacement);
  return true;
}

// The two integers of a group prefix; the rest, up to the first white space,
// stays in the text.
std::optional<std::pair<int, int>> ParseMaxSizeAndPerSize(std::string& text) {
  std::istringstream in(text);
  int max_size = 0;
  int per_size = 0;
  if (!ReadField(in, &max_size) || !ReadField(in, &per_size)) return std::nullopt;
  std::string rest;
  in >> rest;
  text = rest;
  KVLOGI(kTag, "now config = {}", text);
  return std::make_pair(max_size, per_size);
}

std::optional<MfskFields> ParseMfsk(const std::string& text, std::string* error) {
  std::istringstream in(text);
  MfskFields f;
  if (!ReadField(in, &f.duration_ms) || !ReadField(in, &f.n) || !ReadField(in, &f.spacing) ||
      !ReadField(in, &f.reserved1) || !ReadField(in, &f.checksum_len) || !ReadField(in, &f.start_freq) ||
      !ReadField(in, &f.reserved2, true)) {
    *error = "fields do not parse";
    return std::nullopt;
  }
  if (f.duration_ms < 5 || f.duration_ms > kMaxDurationMs) {
    *error = "symbol duration out of range";
  } else if (f.n < 1 || f.n > kMaxMfskTones) {
    *error = "tone count out of range";
  } else if (f.checksum_len < 1 || f.checksum_len > kMaxChecksumLen) {
    *error = "checksum length out of range";
  } else if (!(f.spacing > 0) || f.spacing > f.duration_ms * 48) {
    *error = "tone spacing out of range";
  } else if (!(f.start_freq >= 0) || f.start_freq > kMaxToneFrequency ||
             f.start_freq / (1000.0 / f.duration_ms * f.spacing) > 1e6) {
    *error = "start frequency out of range";
  } else {
    return f;
  }
  return std::nullopt;
}

std::optional<FdmFields> ParseFdm(const std::string& text, std::string* error) {
  std::istringstream in(text);
  FdmFields f;
  if (!ReadField(in, &f.duration_ms) || !ReadField(in, &f.n) || !ReadField(in, &f.m) || !ReadField(in, &f.spacing) ||
      !ReadField(in, &f.checksum_len, true)) {
    *error = "fields do not parse";
    return std::nullopt;
  }
  if (f.duration_ms < 1 || f.duration_ms > kMaxDurationMs) {
    *error = "symbol duration out of range";
  } else if (f.m < 1 || f.m > f.n || f.n > kMaxFdmTones) {
    *error = "tone counts out of range";
  } else if (f.checksum_len < 1 || f.checksum_len > kMaxChecksumLen) {
    *error = "checksum length out of range";
  } else if (f.spacing < 1 || f.spacing > f.duration_ms * 48) {
    *error = "tone spacing out of range";
  } else {
    return f;
  }
  return std::nullopt;
}

MfskConfig MakeMfskConfig(const MfskFields& f) {
  return MfskConfig(f.duration_ms, f.n, f.start_freq, f.spacing, f.reserved1, f.reserved2, f.checksum_len);
}

FdmConfig MakeFdmConfig(const FdmFields& f) { return FdmConfig(f.duration_ms, f.n, f.m, f.spacing, f.checksum_len); }

constexpr char kMfskInUse[] = "30,8,3,0.05,10,19000,18500";
constexpr char kFdmInUse[] = "30,16,4,3,10";

}  // namespace

MfskConfig CreateMfskConfig(const std::string& fields) {
  std::string error;
  std::optional<MfskFields> f = ParseMfsk(fields, &error);
  if (!f) {
    KVLOGE(kTag, "mfsk config `{}`: {}, using `{}`", fields, error, kMfskInUse);
    f = ParseMfsk(kMfskInUse, &error);
  }
  return MakeMfskConfig(*f);
}

FdmConfig CreateFdmConfig(const std::string& fields) {
  std::string error;
  std::optional<FdmFields> f = ParseFdm(fields, &error);
  if (!f) {
    KVLOGE(kTag, "fdm config `{}`: {}, using `{}`", fields, error, kFdmInUse);
    f = ParseFdm(kFdmInUse, &error);
  }
  return MakeFdmConfig(*f);
}

std::unique_ptr<IDemodulator> CreateDemodulator(std::string config) {
  KVLOGI(kTag, "version = {}", GetVersion());
  KVLOGI(kTag, "config = `{}`", config);
  std::string error;
  if (Replace(config, "group,", "")) {
    auto sizes = ParseMaxSizeAndPerSize(config);
    if (!sizes) {
      KVLOGE(kTag, "group config: fields do not parse");
      return nullptr;
    }
    if (sizes->first < 1 || sizes->first > kMaxGroupBits || sizes->second < 1 || sizes->second > kMaxGroupBits) {
      KVLOGE(kTag, "group config: sizes ({}, {}) out of range", sizes->first, sizes->second);
      return nullptr;
    }
    std::unique_ptr<IDemodulator> inner = CreateDemodulator(config);
    if (!inner) {
      KVLOGE(kTag, "group config: no inner demodulator");
      return nullptr;
    }
    return std::make_unique<GroupDemodulator>(std::move(inner), sizes->first, sizes->second);
  }
  if (Replace(config, "mfsk,", "")) {
    std::optional<MfskFields> f = ParseMfsk(config, &error);
    if (!f) {
      KVLOGE(kTag, "mfsk config `{}`: {}", config, error);
      return nullptr;
    }
    return std::make_unique<MfskDemodulator>(MakeMfskConfig(*f), -1);
  }
  if (Replace(config, "fdm,", "")) {
    std::optional<FdmFields> f = ParseFdm(config, &error);
    if (!f) {
      KVLOGE(kTag, "fdm config `{}`: {}", config, error);
      return nullptr;
    }
    return std::make_unique<FdmDemodulator>(MakeFdmConfig(*f), -1);
  }
  return nullptr;
}

}  // namespace ultrasound
