// Exported log facade for modules built on this library.
#pragma once

#include <string>

namespace nub {
class LogLine;

namespace impl {

class LogLineImpl {
 public:
  LogLineImpl(const char* module, int level, const char* file, const char* function, int line);
  // Writes the line.
  ~LogLineImpl();
  LogLineImpl(const LogLineImpl&) = delete;
  LogLineImpl& operator=(const LogLineImpl&) = delete;

  LogLineImpl& operator<<(bool v);
  LogLineImpl& operator<<(char v);
  LogLineImpl& operator<<(short v);
  LogLineImpl& operator<<(int v);
  LogLineImpl& operator<<(long v);
  LogLineImpl& operator<<(long long v);
  LogLineImpl& operator<<(unsigned short v);
  LogLineImpl& operator<<(unsigned int v);
  LogLineImpl& operator<<(unsigned long v);
  LogLineImpl& operator<<(unsigned long long v);
  LogLineImpl& operator<<(float v);
  LogLineImpl& operator<<(double v);
  LogLineImpl& operator<<(long double v);
  LogLineImpl& operator<<(void* v);
  LogLineImpl& operator<<(const void* v);
  LogLineImpl& operator<<(const char* v);
  LogLineImpl& operator<<(const std::string& v);

 private:
  LogLine* line_;
};

int getLogLevel();

}  // namespace impl
}  // namespace nub
