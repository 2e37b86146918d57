// Calendar date and time in local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace nub {

class DateTime {
 public:
  // The current local time.
  DateTime();
  explicit DateTime(time_t seconds);
  // Normalised through the local-time conversion: 2024-02-30 is 2024-03-01.
  DateTime(int year, int month, int day, int hours, int minutes, int seconds);
  // Parses text by a format with %Y %m %d %H %M %S in that order; a format
  // missing one of them, holding other conversions, or text that does not
  // match leaves every field 0.
  DateTime(const std::string& text, const std::string& format);
  DateTime(const DateTime&) = default;
  DateTime& operator=(const DateTime&) = default;
  virtual ~DateTime();

  void setTime(time_t seconds);
  time_t getTimeS() const;
  // Replaces the first %Y, %m, %d, %H, %M and %S; the rest is copied.
  std::string format(const std::string& pattern) const;

  int getYear() const { return year_; }
  int getMonth() const { return month_; }
  int getMDay() const { return mday_; }
  int getWDay() const { return wday_; }
  int getHours() const { return hours_; }
  int getMinutes() const { return minutes_; }
  int getSeconds() const { return seconds_; }
  void setYear(int v) { year_ = v; }
  void setMonth(int v) { month_ = v; }
  void setMDay(int v) { mday_ = v; }
  void setWDay(int v) { wday_ = v; }
  void setHours(int v) { hours_ = v; }
  void setMinutes(int v) { minutes_ = v; }
  void setSeconds(int v) { seconds_ = v; }

 private:
  void normalise(int year, int month, int day, int hours, int minutes, int seconds);
  void fromTm(const struct tm& t);

  int year_ = 0;
  int month_ = 0;
  int mday_ = 0;
  int wday_ = 0;
  int hours_ = 0;
  int minutes_ = 0;
  int seconds_ = 0;
};

}  // namespace nub
