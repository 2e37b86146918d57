// Helpers of the mirror tests: what the receiver decoded, the own log since a
// mark and the analytics lines in it.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "VideoSource/content/video_content.h"
#include "mirror_fixture.h"
#include "testsupport/log_file.h"

namespace mirror_test {

// The colour at the centre of a picture: 'r', 'g', 'b' or '?'.
inline char CentreColour(const testpeer::DecodedPicture& p) {
  if (p.width <= 0 || p.height <= 0 || p.chroma_width <= 0 || p.chroma_height <= 0) return '?';
  const int u = p.u[size_t(p.chroma_height / 2) * size_t(p.chroma_width) + size_t(p.chroma_width / 2)];
  const int v = p.v[size_t(p.chroma_height / 2) * size_t(p.chroma_width) + size_t(p.chroma_width / 2)];
  if (v > 170 && u < 140) return 'r';
  if (u > 170 && v < 140) return 'b';
  if (u < 110 && v < 110) return 'g';
  return '?';
}

// The last picture the receiver decoded so far, if any.
inline bool LastPicture(testpeer::MirrorVideoServiceEnd& end, testpeer::DecodedPicture* out) {
  return end.LatestPicture(out);
}

inline bool WaitForPicture(testpeer::MirrorVideoServiceEnd& end,
                           const std::function<bool(const testpeer::DecodedPicture&)>& pred,
                           std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    testpeer::DecodedPicture picture;
    if (LastPicture(end, &picture) && pred(picture)) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  }
  return false;
}

inline bool WaitForColour(testpeer::MirrorVideoServiceEnd& end, char colour) {
  return WaitForPicture(end, [&](const testpeer::DecodedPicture& p) { return CentreColour(p) == colour; });
}

inline bool WaitForSize(testpeer::MirrorVideoServiceEnd& end, int width, int height) {
  return WaitForPicture(end, [&](const testpeer::DecodedPicture& p) { return p.width == width && p.height == height; });
}

// The last "displayMode" the video end was sent after its first `from`
// messages; -1 when none.
inline int64_t LastDisplayMode(const testpeer::MirrorVideoServiceEnd& end, size_t from = 0) {
  int64_t mode = -1;
  const auto messages = end.Messages();
  for (size_t i = from; i < messages.size(); ++i) {
    const auto& c = messages[i].content;
    if (c.is_object() && c.contains("displayMode") && c["displayMode"].is_number_integer())
      mode = c["displayMode"].get<int64_t>();
  }
  return mode;
}

// Log marks: the number of lines now, and the lines after a mark.
inline size_t ReadOwnLogSize() { return testsupport::ReadOwnLog().size(); }
inline std::vector<std::string> LinesSince(size_t mark) {
  auto lines = testsupport::ReadOwnLog();
  if (mark >= lines.size()) return {};
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end());
}
inline size_t IndexOf(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return std::string::npos;
}

// The JSON of each analytics line of that event code.
inline std::vector<nlohmann::json> ReportedEvents(const std::vector<std::string>& lines, const std::string& code) {
  std::vector<nlohmann::json> out;
  const std::string marker = " report event: ";
  for (const auto& line : lines) {
    const auto at = line.find(marker);
    if (at == std::string::npos || line.find(code) == std::string::npos) continue;
    auto parsed = nlohmann::json::parse(line.substr(at + marker.size()), nullptr, false);
    if (!parsed.is_discarded()) out.push_back(parsed);
  }
  return out;
}
inline std::vector<nlohmann::json> StartReports(const std::vector<std::string>& lines) {
  return ReportedEvents(lines, "click_pc_connect_device");
}

// The first value under the key anywhere in the document; null when none.
inline nlohmann::json Find(const nlohmann::json& doc, const std::string& key) {
  if (doc.is_object()) {
    if (doc.contains(key)) return doc.at(key);
    for (const auto& [k, v] : doc.items()) {
      auto found = Find(v, key);
      if (!found.is_null()) return found;
    }
  } else if (doc.is_array()) {
    for (const auto& v : doc) {
      auto found = Find(v, key);
      if (!found.is_null()) return found;
    }
  }
  return nullptr;
}

}  // namespace mirror_test
