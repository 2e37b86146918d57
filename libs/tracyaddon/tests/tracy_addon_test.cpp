// The add-on's state is process-wide, so each case runs in its own child.
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/child_process.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

using testsupport::RunInChild;
namespace profiler = tracyplus::profiler;

namespace {

int Count(const std::vector<std::string>& names, const std::string& name) {
  int n = 0;
  for (const auto& x : names) n += x == name ? 1 : 0;
  return n;
}

}  // namespace

TEST(TracyAddon, NothingBeforeStartup) {
  const auto r = RunInChild({}, [] {
    ::pthread_setname_np(::pthread_self(), "main-test");
    EXPECT_FALSE(tracyplus::Preprocess());
    EXPECT_TRUE(profiler::ThreadNames().empty());
    EXPECT_EQ(profiler::StartCount(), 0);
    EXPECT_FALSE(profiler::IsConnected());
    {
      TRACYPLUS_ZONE("ignored");
    }
    EXPECT_EQ(profiler::EventCount(), 0u);
  });
  EXPECT_TRUE(r.Ok()) << r.err;
}

TEST(TracyAddon, StartsOnceAndNamesEachThreadOnce) {
  const auto r = RunInChild({}, [] {
    tracyplus::StartupTracy();
    tracyplus::StartupTracy();
    EXPECT_EQ(profiler::StartCount(), 1);
    std::thread([] {
      ::pthread_setname_np(::pthread_self(), "worker");
      EXPECT_TRUE(tracyplus::Preprocess());
      EXPECT_TRUE(tracyplus::Preprocess());
    }).join();
    std::thread([] {
      ::pthread_setname_np(::pthread_self(), "");
      EXPECT_TRUE(tracyplus::Preprocess());
      ::pthread_setname_np(::pthread_self(), "late");
      EXPECT_TRUE(tracyplus::Preprocess());  // tried once already: not named again
    }).join();
    const auto names = profiler::ThreadNames();
    EXPECT_EQ(Count(names, "worker"), 1);
    EXPECT_EQ(Count(names, "late"), 0);
    EXPECT_EQ(names.size(), 1u);
  });
  EXPECT_TRUE(r.Ok()) << r.err;
}

TEST(TracyAddon, ParametersGetIndicesInOrderAndThe257thIsIgnored) {
  const auto r = RunInChild({}, [] {
    tracyplus::StartupTracy();
    static std::vector<std::pair<intptr_t, int>> calls;
    for (intptr_t i = 0; i < 257; ++i) {
      tracyplus::ParameterRegister(
          "param" + std::to_string(i), i % 2 == 0, static_cast<int>(i),
          [](void* data, int value) { calls.emplace_back(reinterpret_cast<intptr_t>(data), value); },
          reinterpret_cast<void*>(i + 1000));
    }
    const auto params = profiler::Parameters();
    ASSERT_EQ(params.size(), 256u);
    for (uint32_t i = 0; i < params.size(); ++i) {
      EXPECT_EQ(params[i].index, i);
      EXPECT_EQ(params[i].name, "param" + std::to_string(i));
      EXPECT_EQ(params[i].is_bool, i % 2 == 0);
      EXPECT_EQ(params[i].value, static_cast<int32_t>(i));
    }
    profiler::SetParameter(0, 7);
    profiler::SetParameter(255, -3);
    profiler::SetParameter(256, 9);  // never announced
    const std::vector<std::pair<intptr_t, int>> expected = {{1000, 7}, {1255, -3}};
    EXPECT_EQ(calls, expected);
  });
  EXPECT_TRUE(r.Ok()) << r.err;
}

TEST(TracyAddon, ParameterCallbackCallsTheRecord) {
  std::vector<tracyplus::Record> table(3);
  std::pair<void*, int> seen{nullptr, 0};
  int marker = 0;
  table[2] = {"x", [&](void* data, int value) { seen = {data, value}; }, &marker};
  tracyplus::TracyParameterCallback(&table, 2, 42);
  EXPECT_EQ(seen.first, &marker);
  EXPECT_EQ(seen.second, 42);
  tracyplus::TracyParameterCallback(&table, 0, 1);  // empty record
  tracyplus::TracyParameterCallback(&table, 3, 1);  // out of range
  EXPECT_EQ(seen.second, 42);
}

TEST(TracyAddon, PersistNameUntilTheTableIsFull) {
  const auto r = RunInChild({}, [] {
    std::vector<const char*> kept;
    for (int i = 1; i <= 2047; ++i) {
      const std::string name = "plot-" + std::to_string(i);
      const char* copy = tracyplus::PersistName(name);
      ASSERT_STREQ(copy, name.c_str());
      kept.push_back(copy);
    }
    EXPECT_STREQ(tracyplus::PersistName("plot-2048"), "ExceedNamesCountLimit");
    EXPECT_STREQ(tracyplus::PersistName("plot-2049"), "ExceedNamesCountLimit");
    EXPECT_STREQ(kept.front(), "plot-1");  // earlier copies stay valid
    EXPECT_STREQ(kept.back(), "plot-2047");
  });
  EXPECT_TRUE(r.Ok()) << r.err;
}

TEST(TracyAddon, WritesATraceFileAtExit) {
  char tmpl[] = "/tmp/tracyplus-test-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  const std::string path = dir + "/trace.json";
  const auto r = RunInChild({{"TRACYPLUS_OUTPUT", path}}, [] {
    ::pthread_setname_np(::pthread_self(), "tracer");
    tracyplus::StartupTracy();
    tracyplus::Lockable<std::mutex> lockable("Resource cache mutex");
    if (tracyplus::Preprocess()) {
      TRACYPLUS_ZONE("Convert");
      profiler::FrameMark("Capture frame");
      profiler::Plot("Sample length", static_cast<int64_t>(1234));
      const std::string text = "quote \" and\nnewline";
      profiler::Message(text.data(), text.size());
      std::lock_guard<tracyplus::Lockable<std::mutex>> lock(lockable);
    }
    std::exit(0);  // runs the guard that shuts the profiler down
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string json = ss.str();
  for (const char* needle :
       {"{\"traceEvents\":[", "\"ph\":\"M\",\"name\":\"thread_name\"", "{\"name\":\"tracer\"}",
        "\"ph\":\"B\",\"name\":\"Convert\"", "\"ph\":\"E\"", "\"name\":\"Capture frame\"",
        "\"ph\":\"C\",\"name\":\"Sample length\"", "{\"value\":1234}", "quote \\\" and\\nnewline",
        "Resource cache mutex wait", "Resource cache mutex obtain", "Resource cache mutex release"}) {
    EXPECT_NE(json.find(needle), std::string::npos) << needle << "\n" << json;
  }
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}
