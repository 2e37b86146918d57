// The analytics event's JSON rendering and the configuration record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "event_tracking/event.h"
#include "testsupport/log_file.h"

namespace {

using tracking::Event;

TEST(EventTest, Renderings) {
  struct Case {
    const char* name;
    std::function<void(Event&)> set;
    std::string json;
  };
  const Case cases[] = {
      {"new", [](Event&) {}, R"({"$code":"connect_pc"})"},
      {"sorted keys",
       [](Event& e) {
         e.SetEventProperty("zeta", 1);
         e.SetEventProperty("alpha", true);
       },
       R"({"$code":"connect_pc","alpha":true,"zeta":1})"},
      {"kind replaced",
       [](Event& e) {
         e.SetEventProperty("n", 5);
         e.SetEventProperty("n", std::string("5"));
       },
       R"({"$code":"connect_pc","n":"5"})"},
      {"integers",
       [](Event& e) {
         e.SetEventProperty("a", -1);
         e.SetEventProperty("b", 4294967295u);
         e.SetEventProperty("c", 18446744073709551615ull);
       },
       R"({"$code":"connect_pc","a":-1,"b":4294967295,"c":18446744073709551615})"},
      {"bools",
       [](Event& e) {
         e.SetEventProperty("on", true);
         e.SetEventProperty("off", false);
       },
       R"({"$code":"connect_pc","off":false,"on":true})"},
      {"code overwritten", [](Event& e) { e.SetEventProperty("$code", "other"); }, R"({"$code":"other"})"},
      {"empty key first",
       [](Event& e) {
         e.SetEventProperty("a", "x");
         e.SetEventProperty("", "y");
       },
       R"({"":"y","$code":"connect_pc","a":"x"})"},
      {"escapes and UTF-8", [](Event& e) { e.SetEventProperty("t", "q\"\n\xc3\xa9"); },
       "{\"$code\":\"connect_pc\",\"t\":\"q\\\"\\n\xc3\xa9\"}"},
  };
  for (const auto& c : cases) {
    Event event("connect_pc");
    c.set(event);
    EXPECT_EQ(event.GetStringData(), c.json) << c.name;
    EXPECT_EQ(event.GetEventCodename(), "connect_pc") << c.name;
  }
}

TEST(EventTest, CopyRendersTheSameAndStaysApart) {
  Event source("open_app");
  source.SetEventProperty("$code", "renamed");
  source.SetEventProperty("k", 1u);
  Event copy(source);
  EXPECT_EQ(copy.GetStringData(), source.GetStringData());
  EXPECT_EQ(copy.GetEventCodename(), "open_app");
  copy.SetEventProperty("k", 2u);
  copy.SetEventProperty("extra", true);
  EXPECT_EQ(source.GetStringData(), R"({"$code":"renamed","k":1})");
  EXPECT_EQ(copy.GetStringData(), R"({"$code":"renamed","extra":true,"k":2})");
}

TEST(EventTest, TextThatIsNotUtf8RendersEmptyAndTheEventGoesOn) {
  Event event("connect_pc");
  const size_t before = testsupport::ReadOwnLog().size();
  event.SetEventProperty("bad", std::string("\xff\xfe"));
  EXPECT_EQ(event.GetStringData(), "");
  const auto log = testsupport::ReadOwnLog();
  ASSERT_GT(log.size(), before);
  EXPECT_NE(log.back().find("invalid UTF-8"), std::string::npos) << log.back();
  EXPECT_NE(log.back().find("event_tracking"), std::string::npos) << log.back();
  event.SetEventProperty("bad", "fixed");
  EXPECT_EQ(event.GetStringData(), R"({"$code":"connect_pc","bad":"fixed"})");
}

TEST(ReportInfoTest, DefaultIsEmpty) {
  const ReportInfo info;
  for (const auto* field : {&info.appid, &info.origin, &info.pathname, &info.data_version, &info.file_name,
                            &info.strategy_origin}) {
    EXPECT_TRUE(field->empty());
  }
  ReportInfo copy = info;
  copy.appid = "a";
  EXPECT_TRUE(info.appid.empty());
}

}  // namespace
