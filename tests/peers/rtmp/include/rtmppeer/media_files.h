// Media for the RTMP tests and the publish benchmark: ffmpeg makes an H.264
// (Annex B) and an ADTS AAC file, and these split them into the frames an
// application would hand to the RTMP client, in timestamp order. Also an
// nginx with the RTMP module, started as the current user with a generated
// configuration in a folder of its own and ended by its pid.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace rtmppeer {

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? std::string(path) + ":/usr/sbin:/sbin" : "/usr/sbin:/sbin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

inline std::string ProgramPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? std::string(path) + ":/usr/sbin:/sbin" : "/usr/sbin:/sbin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
  return program;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline testsupport::ChildResult Run(const std::vector<std::string>& argv) {
  return testsupport::ChildProcess::Spawn(argv)->Wait();
}

// H.264 (yuv420p, no B-frames, one slice per picture) and AAC LC stereo
// 44100 Hz of the given length; "" on success, else ffmpeg's complaint.
inline std::string MakeMedia(const std::string& dir, const std::string& size, int fps, int seconds,
                             const std::string& preset = "veryfast") {
  const auto v = Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc=size=" + size + ":rate=" + std::to_string(fps), "-t", std::to_string(seconds),
                      "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", preset, "-bf", "0", "-g",
                      std::to_string(fps * 2), "-x264-params", "sliced-threads=0", "-f", "h264", dir + "/in.h264"});
  if (!v.Ok()) return v.err;
  const auto a = Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                      "sine=frequency=440:sample_rate=44100", "-t", std::to_string(seconds), "-ac", "2", "-c:a",
                      "aac", "-f", "adts", dir + "/in.aac"});
  if (!a.Ok()) return a.err;
  return "";
}

struct MediaFrame {
  bool video = false;
  uint32_t timestamp = 0;  // ms
  std::string data;        // an access unit (Annex B) or an ADTS frame
};

// Access units of an Annex-B stream: a unit ends before a non-slice NAL unit
// that follows a slice, or before a slice that starts a new picture.
inline std::vector<std::string> AccessUnits(const std::string& stream) {
  std::vector<std::string> nalus;
  size_t i = 0, start = std::string::npos;
  while (i + 3 <= stream.size()) {
    if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
      if (start != std::string::npos) {
        size_t end = i;
        while (end > start && stream[end - 1] == 0) --end;
        nalus.push_back(stream.substr(start, end - start));
      }
      start = i + 3;
      i += 3;
    } else {
      ++i;
    }
  }
  if (start != std::string::npos && start < stream.size()) nalus.push_back(stream.substr(start));
  std::vector<std::string> units;
  std::string unit;
  bool hasSlice = false;
  const std::string code("\0\0\0\1", 4);
  for (const auto& n : nalus) {
    if (n.empty()) continue;
    const int type = n[0] & 31;
    const bool slice = type == 1 || type == 5;
    const bool firstOfPicture = slice && n.size() > 1 && (static_cast<uint8_t>(n[1]) & 0x80);
    if (hasSlice && (!slice || firstOfPicture)) {
      units.push_back(unit);
      unit.clear();
      hasSlice = false;
    }
    unit += code + n;
    hasSlice = hasSlice || slice;
  }
  if (!unit.empty()) units.push_back(unit);
  return units;
}

inline std::vector<std::string> AdtsFrames(const std::string& data) {
  std::vector<std::string> frames;
  size_t pos = 0;
  while (data.size() - pos >= 7) {
    const auto b = [&](size_t k) { return static_cast<size_t>(static_cast<uint8_t>(data[pos + k])); };
    const size_t len = ((b(3) & 3) << 11) | (b(4) << 3) | (b(5) >> 5);
    if (len < 7 || len > data.size() - pos) break;
    frames.push_back(data.substr(pos, len));
    pos += len;
  }
  return frames;
}

// The frames of MakeMedia's files merged by timestamp.
inline std::vector<MediaFrame> LoadFrames(const std::string& dir, int fps) {
  std::vector<MediaFrame> out;
  const auto units = AccessUnits(ReadFile(dir + "/in.h264"));
  for (size_t i = 0; i < units.size(); ++i)
    out.push_back({true, static_cast<uint32_t>(i * 1000 / fps), units[i]});
  const auto frames = AdtsFrames(ReadFile(dir + "/in.aac"));
  for (size_t i = 0; i < frames.size(); ++i)
    out.push_back({false, static_cast<uint32_t>(i * 1024 * 1000 / 44100), frames[i]});
  std::stable_sort(out.begin(), out.end(),
                   [](const MediaFrame& a, const MediaFrame& b) { return a.timestamp < b.timestamp; });
  return out;
}

// nginx with the RTMP module on 127.0.0.1 at a free port: "live" records
// every stream into <dir>/rec.
class NginxRtmp {
 public:
  static constexpr const char* kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

  // Empty when nginx and its RTMP module are there, else what is missing.
  static std::string Missing() {
    if (!OnPath("nginx")) return "nginx not found";
    if (::access(kModule, R_OK) != 0) return std::string(kModule) + " not found";
    return "";
  }

  explicit NginxRtmp(const std::string& dir) : dir_(dir) {}
  ~NginxRtmp() { Stop(); }

  bool Start() {
    std::filesystem::create_directories(dir_ + "/rec");
    std::filesystem::create_directories(dir_ + "/logs");
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = testsupport::FreePort();
      std::ofstream conf(dir_ + "/nginx.conf");
      conf << "load_module " << kModule << ";\n"
           << "daemon off;\nmaster_process off;\n"
           << "pid " << dir_ << "/nginx.pid;\n"
           << "error_log " << dir_ << "/error.log info;\n"
           << "events {}\n"
           // The module's own access log, else it opens nginx's system one.
           << "rtmp {\n  access_log " << dir_ << "/access.log;\n"
           << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
           << "    ping 2s;\n    ping_timeout 2s;\n"
           << "    application live {\n      live on;\n      record all;\n      record_path " << dir_
           << "/rec;\n    }\n  }\n}\n";
      conf.close();
      process_ = testsupport::ChildProcess::Spawn(
          {ProgramPath("nginx"), "-p", dir_ + "/", "-c", dir_ + "/nginx.conf", "-e", dir_ + "/error.log"});
      if (process_->WaitForPort(port_, std::chrono::seconds(20))) return true;
      process_->Stop();
      process_.reset();
    }
    return false;
  }

  // nginx has read a publisher's closeStream, so every frame sent before it
  // is in the recording; ending nginx earlier may cut frames it has not read.
  bool WaitStreamClosed(std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    return testsupport::WaitFor([&] { return ErrorLog().find(" closeStream, client:") != std::string::npos; },
                                limit);
  }

  // Ends nginx (by its pid); recordings are complete afterwards.
  void Stop() {
    if (process_) process_->Stop();
  }
  uint16_t port() const { return port_; }
  std::string Url(const std::string& stream) const {
    return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live/" + stream;
  }
  std::string ErrorLog() const { return ReadFile(dir_ + "/error.log"); }
  pid_t pid() const { return process_ ? process_->pid() : -1; }

 private:
  std::string dir_;
  uint16_t port_ = 0;
  std::unique_ptr<testsupport::ChildProcess> process_;
};

}  // namespace rtmppeer
