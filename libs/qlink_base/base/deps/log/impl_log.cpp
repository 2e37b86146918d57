#include "qlink_base/impl_log.h"

#include "base/deps/log/nub_log.h"

namespace nub {
namespace impl {

LogLineImpl::LogLineImpl(const char* module, int level, const char* file, const char* function, int line)
    : line_(new LogLine(module, level, file, function, line)) {}

LogLineImpl::~LogLineImpl() { delete line_; }

#define NUB_FORWARD(T)                            \
  LogLineImpl& LogLineImpl::operator<<(T v) {     \
    *line_ << v;                                  \
    return *this;                                 \
  }
NUB_FORWARD(bool)
NUB_FORWARD(char)
NUB_FORWARD(short)
NUB_FORWARD(int)
NUB_FORWARD(long)
NUB_FORWARD(long long)
NUB_FORWARD(unsigned short)
NUB_FORWARD(unsigned int)
NUB_FORWARD(unsigned long)
NUB_FORWARD(unsigned long long)
NUB_FORWARD(float)
NUB_FORWARD(double)
NUB_FORWARD(long double)
NUB_FORWARD(void*)
NUB_FORWARD(const void*)
NUB_FORWARD(const char*)
NUB_FORWARD(const std::string&)
#undef NUB_FORWARD

int getLogLevel() { return Log::getLevel(); }

}  // namespace impl
}  // namespace nub
