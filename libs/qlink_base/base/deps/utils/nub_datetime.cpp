#include "base/deps/utils/nub_datetime.h"

#include <cstdio>

namespace nub {

namespace {

// Replaces the first occurrence of token; false when there is none.
bool replaceFirst(std::string& text, const char* token, const std::string& with) {
  const size_t pos = text.find(token);
  if (pos == std::string::npos) return false;
  text.replace(pos, 2, with);
  return true;
}

std::string padded(int value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

// The rewritten format may hold no conversion but the six inserted ones
// (and "%%"), so scanning it stores only into the six fields.
bool onlyOwnConversions(const std::string& format) {
  int own = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (format.compare(i, 2, "%%") == 0) {
      ++i;
    } else if (format.compare(i, 4, "%04d") == 0 || format.compare(i, 4, "%02d") == 0) {
      ++own;
      i += 3;
    } else {
      return false;
    }
  }
  return own == 6;
}

}  // namespace

DateTime::DateTime() { setTime(time(nullptr)); }

DateTime::DateTime(time_t seconds) { setTime(seconds); }

DateTime::DateTime(int year, int month, int day, int hours, int minutes, int seconds) {
  normalise(year, month, day, hours, minutes, seconds);
}

DateTime::DateTime(const std::string& text, const std::string& format) {
  std::string f = format;
  if (!replaceFirst(f, "%Y", "%04d") || !replaceFirst(f, "%m", "%02d") || !replaceFirst(f, "%d", "%02d") ||
      !replaceFirst(f, "%H", "%02d") || !replaceFirst(f, "%M", "%02d") || !replaceFirst(f, "%S", "%02d"))
    return;
  if (!onlyOwnConversions(f)) return;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), f.c_str(), &y, &mo, &d, &h, &mi, &s) != 6) return;
  normalise(y, mo, d, h, mi, s);
}

DateTime::~DateTime() = default;

void DateTime::setTime(time_t seconds) {
  struct tm t {};
  localtime_r(&seconds, &t);
  fromTm(t);
}

time_t DateTime::getTimeS() const {
  struct tm t {};
  t.tm_year = year_ - 1900;
  t.tm_mon = month_ - 1;
  t.tm_mday = mday_;
  t.tm_hour = hours_;
  t.tm_min = minutes_;
  t.tm_sec = seconds_;
  t.tm_isdst = -1;
  return mktime(&t);
}

std::string DateTime::format(const std::string& pattern) const {
  std::string out = pattern;
  replaceFirst(out, "%Y", padded(year_, 4));
  replaceFirst(out, "%m", padded(month_, 2));
  replaceFirst(out, "%d", padded(mday_, 2));
  replaceFirst(out, "%H", padded(hours_, 2));
  replaceFirst(out, "%M", padded(minutes_, 2));
  replaceFirst(out, "%S", padded(seconds_, 2));
  return out;
}

void DateTime::normalise(int year, int month, int day, int hours, int minutes, int seconds) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hours;
  t.tm_min = minutes;
  t.tm_sec = seconds;
  t.tm_isdst = -1;
  mktime(&t);
  fromTm(t);
}

void DateTime::fromTm(const struct tm& t) {
  year_ = t.tm_year + 1900;
  month_ = t.tm_mon + 1;
  mday_ = t.tm_mday;
  wday_ = t.tm_wday;
  hours_ = t.tm_hour;
  minutes_ = t.tm_min;
  seconds_ = t.tm_sec;
}

}  // namespace nub
