#include "tracyplus/profiler.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tracyplus {
namespace profiler {

namespace {

struct Event {
  char phase;  // B, E, i, C, M
  std::string name;
  int64_t ts_us;
  int64_t tid;
  std::string args;  // JSON object text or empty
};

struct State {
  std::mutex mutex;
  std::atomic<bool> running{false};
  int starts = 0;
  std::chrono::steady_clock::time_point origin;
  std::vector<Event> events;
  std::vector<std::string> thread_names;
  std::vector<Parameter> parameters;
  ParameterHandler handler = nullptr;
  void* handler_data = nullptr;
};

// Leaked on purpose: used by static destructors at exit.
State& S() {
  static State* state = new State;
  return *state;
}

int64_t Tid() { return static_cast<int64_t>(::syscall(SYS_gettid)); }

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof(buf), "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

void Record(char phase, std::string name, std::string args = {}) {
  State& s = S();
  if (!s.running.load(std::memory_order_relaxed)) return;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(s.mutex);
  const int64_t ts = std::chrono::duration_cast<std::chrono::microseconds>(now - s.origin).count();
  s.events.push_back(Event{phase, std::move(name), ts, Tid(), std::move(args)});
}

std::string DefaultOutput() {
  if (const char* path = std::getenv("TRACYPLUS_OUTPUT")) {
    if (path[0] != '\0') return path;
  }
  return "/tmp/tracyplus-" + std::to_string(::getpid()) + ".json";
}

}  // namespace

void StartupProfiler() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.starts;
  s.origin = std::chrono::steady_clock::now();
  s.running.store(true);
}

void ShutdownProfiler() {
  State& s = S();
  if (!s.running.exchange(false)) return;
  WriteTrace(DefaultOutput());
}

bool IsConnected() { return S().running.load(std::memory_order_relaxed); }

void SetThreadName(const char* name) {
  if (name == nullptr) return;
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.thread_names.emplace_back(name);
  }
  Record('M', "thread_name", "{\"name\":\"" + Escape(name) + "\"}");
}

void SetParameterHandler(ParameterHandler handler, void* data) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.handler = handler;
  s.handler_data = data;
}

void ParameterSetup(uint32_t index, const char* name, bool is_bool, int32_t value) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.parameters.push_back(Parameter{index, name != nullptr ? name : "", is_bool, value});
}

void SetParameter(uint32_t index, int32_t value) {
  State& s = S();
  ParameterHandler handler = nullptr;
  void* data = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    bool known = false;
    for (auto& p : s.parameters) {
      if (p.index == index) {
        p.value = value;
        known = true;
      }
    }
    if (!known) return;
    handler = s.handler;
    data = s.handler_data;
  }
  if (handler != nullptr) handler(data, index, value);
}

void ZoneBegin(const char* name, const char* file, uint32_t line) {
  Record('B', name != nullptr ? name : "",
         "{\"file\":\"" + Escape(file != nullptr ? file : "") + "\",\"line\":" + std::to_string(line) + "}");
}

void ZoneEnd() { Record('E', ""); }

void FrameMark(const char* name) { Record('i', name != nullptr ? name : "frame", "{\"frame\":true}"); }

void Plot(const char* name, int64_t value) {
  Record('C', name != nullptr ? name : "", "{\"value\":" + std::to_string(value) + "}");
}

void Plot(const char* name, double value) {
  std::ostringstream os;
  os << "{\"value\":" << value << "}";
  Record('C', name != nullptr ? name : "", os.str());
}

void Message(const char* text, size_t size) {
  Record('i', "message", "{\"text\":\"" + Escape(std::string(text != nullptr ? text : "", text ? size : 0)) + "\"}");
}

void LockEvent(const char* name, const char* what) {
  Record('i', std::string(name != nullptr ? name : "") + " " + (what != nullptr ? what : ""), "{\"lock\":true}");
}

int StartCount() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.starts;
}

std::vector<std::string> ThreadNames() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.thread_names;
}

std::vector<Parameter> Parameters() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.parameters;
}

size_t EventCount() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.events.size();
}

bool WriteTrace(const std::string& path) {
  State& s = S();
  std::vector<Event> events;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    events = s.events;
  }
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  const int pid = ::getpid();
  out << "{\"traceEvents\":[";
  bool first = true;
  for (const auto& e : events) {
    if (!first) out << ",";
    first = false;
    out << "\n{\"ph\":\"" << e.phase << "\",\"name\":\"" << Escape(e.name) << "\",\"pid\":" << pid
        << ",\"tid\":" << e.tid << ",\"ts\":" << e.ts_us;
    if (e.phase == 'i') out << ",\"s\":\"t\"";
    if (!e.args.empty()) out << ",\"args\":" << e.args;
    out << "}";
  }
  out << "\n],\"displayTimeUnit\":\"ms\"}\n";
  return static_cast<bool>(out);
}

}  // namespace profiler
}  // namespace tracyplus
