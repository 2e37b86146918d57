// What the RTMP client's network tests share: the client's callbacks
// recorded, facade calls run on the RTMP worker, and small byte builders.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/deps/net/net_scheduler.h"
#include "base/deps/rtmp/rtmp_client.h"
#include "base/deps/rtmp/rtmp_connection.h"
#include "testsupport/wait.h"

namespace rtmptest {

struct Event {
  int client = 0;
  int event = 0;
  std::string json;
};

struct Frame {
  int client = 0;
  std::string data;
  ms::RtmpCodecInfo info;
};

// Everything the client's two callbacks were given, process-wide.
struct Recorded {
  std::mutex m;
  std::vector<Event> events;
  std::vector<Frame> frames;
  size_t frameBytes = 0;
  bool keepFrames = true;

  static Recorded& get() {
    static Recorded r;
    return r;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m);
    events.clear();
    frames.clear();
    frameBytes = 0;
    keepFrames = true;
  }
  std::vector<Event> Events(int client = 0) {
    std::lock_guard<std::mutex> lock(m);
    std::vector<Event> out;
    for (const auto& e : events)
      if (client == 0 || e.client == client) out.push_back(e);
    return out;
  }
  std::vector<Frame> Frames() {
    std::lock_guard<std::mutex> lock(m);
    return frames;
  }
};

inline void OnEvent(int client, int event, const char* json) {
  auto& r = Recorded::get();
  std::lock_guard<std::mutex> lock(r.m);
  r.events.push_back({client, event, json ? json : ""});
}

inline void OnStream(int client, const char* data, unsigned size, ms::RtmpCodecInfo* info) {
  auto& r = Recorded::get();
  std::lock_guard<std::mutex> lock(r.m);
  r.frameBytes += size;
  if (r.keepFrames) r.frames.push_back({client, std::string(data, size), *info});
}

inline ms::RtmpCallback Callbacks(bool stream = true) {
  ms::RtmpCallback cb;
  cb.streamCallback = stream ? &OnStream : nullptr;
  cb.eventCallback = &OnEvent;
  return cb;
}

// The "event" member of an event's JSON text.
inline std::string EventName(const Event& e) {
  const std::string key = "\"event\" : \"";
  const size_t at = e.json.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return e.json.substr(start, e.json.find('"', start) - start);
}

inline std::vector<std::string> EventNames(int client = 0) {
  std::vector<std::string> out;
  for (const auto& e : Recorded::get().Events(client)) out.push_back(EventName(e));
  return out;
}

inline bool WaitEvent(const std::string& name, int client = 0, size_t count = 1) {
  return testsupport::WaitFor(
      [&] {
        size_t n = 0;
        for (const auto& e : EventNames(client)) n += e == name;
        return n >= count;
      },
      std::chrono::seconds(20));
}

inline void RunFunction(const std::function<void()>& f, int&) { f(); }

// Runs f as a synchronous task of the RTMP routing key.
inline void OnRtmp(const std::function<void()>& f) {
  int unused = 0;
  net::Scheduler::instance().schedule(rtmp::kRtmpScheduleKey, &RunFunction, f, unused, "rtmp test");
}

template <typename F>
int Call(F f) {
  int result = 0;
  OnRtmp([&] { result = f(); });
  return result;
}

// The codec fields of one frame of a generated clip (H.264 video, AAC
// 44.1 kHz stereo audio); any record with timestamp and video.
template <class MediaFrame>
ms::RtmpCodecInfo InfoOf(const MediaFrame& f) {
  ms::RtmpCodecInfo info;
  info.timestamp = f.timestamp;
  if (f.video) {
    info.codec = 7;
  } else {
    info.codec = 20;
    info.sampleRate = 44100;
    info.channels = 2;
    info.sampleBits = 16;
    info.aacObjectType = 2;
  }
  return info;
}

}  // namespace rtmptest
