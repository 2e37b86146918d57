#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "qlink_base/impl_log.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/log/nub_log_c.h"
#include "base/deps/monitor/m_metrics.h"
#include "log_capture.h"
#include "source_hooks.h"

namespace {

using ::testing::ElementsAre;

int64_t g_log_now = 0;
int64_t FixedNow() { return g_log_now; }
uint32_t FixedTid() { return 1234; }

TEST(QlinkLog, LineHasTheLibraryFormat) {
  qlinktest::UseUtc();
  util::setTimeSource(FixedNow);
  util::setThreadIdSource(FixedTid);
  struct Case {
    int64_t now;
    int level;
    const char* expected;
  } const cases[] = {
      {1714979289045, nub::LOG_INFO, "[INFO 2024-05-06 07:08:09.45 1234 app.cpp (120) start] connected\n"},
      {1714979289055, nub::LOG_WARN, "[WARN 2024-05-06 07:08:09.55 1234 app.cpp (120) start] connected\n"},
      {1714979290007, nub::LOG_DEBUG, "[DEBUG 2024-05-06 07:08:10.7 1234 app.cpp (120) start] connected\n"},
      {1714979290000, nub::LOG_ERROR, "[ERROR 2024-05-06 07:08:10.0 1234 app.cpp (120) start] connected\n"},
      {1714979291999, nub::LOG_FATAL, "[FATAL 2024-05-06 07:08:11.999 1234 app.cpp (120) start] connected\n"},
  };
  for (const auto& c : cases) {
    g_log_now = c.now;
    ::testing::internal::CaptureStdout();
    { nub::LogLine(LOG_TAG_BASE, c.level, "app.cpp", "start", 120) << "connected"; }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.expected);
  }
}

TEST(QlinkLog, CallSitesBelowTheGlobalLevelMakeNoLine) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  nub::Log::setLevel(nub::LOG_WARN);
  int evaluated = 0;
  auto text = [&] {
    ++evaluated;
    return std::string("made");
  };
  NUB_LOG_INFO << text();
  NUB_LOG_ERROR << text();
  NUB_LOG_WARN << text();
  const bool yes = evaluated > 0;
  if (yes)
    NUB_LOG_ERROR << "then";
  else
    NUB_LOG_ERROR << "else";
  EXPECT_EQ(evaluated, 2);
  EXPECT_THAT(qlinktest::CapturedTexts(), ElementsAre("made", "made", "then"));
  EXPECT_EQ(nub::impl::getLogLevel(), nub::LOG_WARN);
}

struct RouteCase {
  const char* name;
  std::vector<std::pair<std::string, nub::LogCallback>> registrations;  // in order
  const char* module;
  const char* sink;  // "A", "B" or "" for standard output
};

TEST(QlinkLog, LinesReachTheirModulesCallback) {
  const RouteCase cases[] = {
      {"own callback", {{"", qlinktest::CaptureA}, {"IM", qlinktest::CaptureB}}, "IM", "B"},
      {"only the base callback", {{"", qlinktest::CaptureA}}, "IM", "A"},
      {"a null callback falls back",
       {{"", qlinktest::CaptureA}, {"IM", qlinktest::CaptureB}, {"IM", nullptr}},
       "IM",
       "A"},
      {"a new callback replaces", {{"", qlinktest::CaptureA}, {"", qlinktest::CaptureB}}, "", "B"},
      {"the base module has no fallback", {{"IM", qlinktest::CaptureB}}, "", ""},
      {"no callbacks", {}, "IM", ""},
  };
  util::setThreadIdSource(FixedTid);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* m : {"", "IM"}) nub::Log::setLogCallback(nullptr, m);
    for (const auto& r : c.registrations) nub::Log::setLogCallback(r.second, r.first);
    const size_t before = qlinktest::Captured().size();
    ::testing::internal::CaptureStdout();
    { nub::LogLine(c.module, nub::LOG_ERROR, "im.cpp", "send", 77) << "bare " << 5; }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const auto lines = qlinktest::Captured();
    if (*c.sink) {
      EXPECT_EQ(out, "");
      ASSERT_EQ(lines.size(), before + 1);
      const auto& l = lines.back();
      EXPECT_EQ(l.sink, c.sink);
      EXPECT_EQ(l.file, "im.cpp");
      EXPECT_EQ(l.line, 77);
      EXPECT_EQ(l.function, "send");
      EXPECT_EQ(l.level, nub::LOG_ERROR);
      EXPECT_EQ(l.text, "bare 5");
    } else {
      EXPECT_EQ(lines.size(), before);
      EXPECT_THAT(out, ::testing::MatchesRegex(R"(\[ERROR [0-9-]+ [0-9:]+\.[0-9]+ 1234 im\.cpp \(77\) send\] bare 5
)"));
    }
  }
}

std::vector<std::string> g_order;
void OrderRemote(unsigned short level, const std::string& line) {
  g_order.push_back("remote " + std::to_string(level) + " " + line);
}
void OrderCallback(const char*, int, const char*, int, const char* text) {
  g_order.push_back(std::string("callback ") + text);
}

TEST(QlinkLog, EveryLineIsOfferedToTheMonitorFirst) {
  qlinktest::UseUtc();
  g_log_now = 1714979289045;
  util::setTimeSource(FixedNow);
  util::setThreadIdSource(FixedTid);
  mo::probe::setRemoteLogObserver(OrderRemote);
  nub::Log::setLogCallback(OrderCallback, LOG_TAG_BASE);
  { nub::LogLine(LOG_TAG_IM, nub::LOG_WARN, "a.cpp", "f", 1) << "one"; }
  nub::Log::setLogCallback(nullptr, LOG_TAG_BASE);
  ::testing::internal::CaptureStdout();
  { nub::LogLine(LOG_TAG_BASE, nub::LOG_DEBUG, "b.cpp", "g", 2) << "two"; }
  ::testing::internal::GetCapturedStdout();
  mo::probe::setRemoteLogObserver(nullptr);
  EXPECT_THAT(g_order, ElementsAre("remote 2 [WARN 2024-05-06 07:08:09.45 1234 a.cpp (1) f] one\n", "callback one",
                                   "remote 0 [DEBUG 2024-05-06 07:08:09.45 1234 b.cpp (2) g] two\n"));
}

struct StreamCase {
  const char* name;
  std::function<void(nub::LogLine&)> write;
  const char* text;
};

TEST(QlinkLog, StreamOperatorsAppendTheirText) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  const StreamCase cases[] = {
      {"null C string", [](nub::LogLine& l) { l << static_cast<const char*>(nullptr); }, ""},
      {"true", [](nub::LogLine& l) { l << true; }, "true"},
      {"false", [](nub::LogLine& l) { l << false; }, "false"},
      {"char", [](nub::LogLine& l) { l << 'x'; }, "x"},
      {"negative int", [](nub::LogLine& l) { l << -42; }, "-42"},
      {"short", [](nub::LogLine& l) { l << static_cast<short>(-7); }, "-7"},
      {"zero", [](nub::LogLine& l) { l << 0; }, "0"},
      {"most negative 64-bit", [](nub::LogLine& l) { l << static_cast<long long>(INT64_MIN); },
       "-9223372036854775808"},
      {"largest unsigned 64-bit", [](nub::LogLine& l) { l << static_cast<unsigned long long>(UINT64_MAX); },
       "18446744073709551615"},
      {"unsigned short", [](nub::LogLine& l) { l << static_cast<unsigned short>(65535); }, "65535"},
      {"double", [](nub::LogLine& l) { l << 1.5; }, "1.500000"},
      {"float", [](nub::LogLine& l) { l << -0.25f; }, "-0.250000"},
      {"long double", [](nub::LogLine& l) { l << static_cast<long double>(2); }, "2.000000"},
      {"pointer with the top bit set",
       [](nub::LogLine& l) { l << reinterpret_cast<const void*>(uintptr_t{0x8000000000000001ULL}); },
       "-9223372036854775807"},
      {"pointer", [](nub::LogLine& l) { l << reinterpret_cast<void*>(uintptr_t{4096}); }, "4096"},
      {"string and append",
       [](nub::LogLine& l) {
         l << std::string("ab");
         l.append("cdef", 2);
         l.append(nullptr);
       },
       "abcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nub::LogLine line(LOG_TAG_BASE, nub::LOG_INFO, "s.cpp", "f", 1);
    c.write(line);
    EXPECT_EQ(line.text(), c.text);
  }
  // Longer than any fixed buffer of the line.
  nub::LogLine big(LOG_TAG_BASE, nub::LOG_INFO, "s.cpp", "f", 1);
  big << 1e300;
  EXPECT_EQ(big.text().size(), 308u);
  EXPECT_EQ(big.text().substr(0, 4), "1000");
  EXPECT_EQ(big.text().substr(301), ".000000");
}

TEST(QlinkLog, IntegerHelpersCountTheSign) {
  struct Case {
    int (*fn)(char*);
    const char* text;
  } const cases[] = {
      {[](char* b) { return util::i16toa(INT16_MIN, b); }, "-32768"},
      {[](char* b) { return util::i32toa(-100, b); }, "-100"},
      {[](char* b) { return util::i64toa(INT64_MIN, b); }, "-9223372036854775808"},
      {[](char* b) { return util::u16toa(9, b); }, "9"},
      {[](char* b) { return util::u32toa(UINT32_MAX, b); }, "4294967295"},
      {[](char* b) { return util::u64toa(UINT64_MAX, b); }, "18446744073709551615"},
  };
  for (const auto& c : cases) {
    char buf[24];
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(c.fn(buf), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(QlinkLog, MsPrintWritesFromItsOwnOrigin) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  msPrint(4, "caller.c", "caller", 9, "fatal %d", 1);
  msPrint(7, "caller.c", "caller", 9, "odd %d", 1);
  msPrint(-1, "caller.c", "caller", 9, "odd %d", 1);
  EXPECT_TRUE(qlinktest::Captured().empty());

  const std::string long_text(5000, 'q');
  msPrint(2, "caller.c", "caller", 9, "%s-%d", long_text.c_str(), 3);
  auto lines = qlinktest::Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, std::string(4095, 'q'));
  EXPECT_EQ(lines[0].level, 2);
  EXPECT_EQ(lines[0].file, "nub_log_c.cpp");
  EXPECT_EQ(lines[0].function, "msPrint");
  EXPECT_NE(lines[0].line, 9);

  nub::Log::setLevel(nub::LOG_ERROR);
  msPrint(2, "caller.c", "caller", 9, "warn");
  msPrint(3, "caller.c", "caller", 9, "error %s", "x");
  lines = qlinktest::Captured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "error x");
}

TEST(QlinkLog, FacadeWritesThroughTheLibraryLine) {
  nub::Log::setLogCallback(qlinktest::CaptureB, LOG_TAG_IM);
  {
    nub::impl::LogLineImpl line(LOG_TAG_IM, nub::LOG_WARN, "im.cpp", "login", 33);
    line << "uid " << 42u << ' ' << -1L << ' ' << true << ' ' << std::string("s") << ' ' << 0.5;
    EXPECT_TRUE(qlinktest::Captured().empty());
  }
  const auto lines = qlinktest::Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].sink, "B");
  EXPECT_EQ(lines[0].text, "uid 42 -1 true s 0.500000");
  EXPECT_EQ(lines[0].function, "login");
  EXPECT_EQ(lines[0].line, 33);
}

}  // namespace
