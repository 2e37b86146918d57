#include "bugreport/data/report_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bugreport/data/record_json.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace bugreport {
namespace {

using Props = std::vector<std::pair<std::string, std::string>>;

BaseInfo Base() {
  BaseInfo b;
  b.appName = "appName";
  b.version = "1.0";
  b.sysName = "linux";
  b.sysVersion = "12";
  b.sysLang = "en";
  b.devId = "d1";
  b.devName = "host";
  b.devVersion = "dv";
  b.devRom = "rom";
  b.devGraph = "gpu";
  b.devNet = "wifi";
  b.usrId = "u1";
  return b;
}

std::string Record(const Props& props) {
  ReportInfo info;
  for (const auto& p : props) info.SetProperty(p.first, p.second);
  return DumpCompact(BuildRecord(MakeBaseRecord(Base()), info));
}

const char kBaseFields[] =
    "\"appName\":\"appName\",\"devGraph\":\"gpu\",\"devId\":\"d1\",\"devName\":\"host\",\"devNet\":\"wifi\","
    "\"devRom\":\"rom\",\"devVersion\":\"dv\"";
const char kBaseTail[] = "\"sysLang\":\"en\",\"sysName\":\"linux\",\"sysVersion\":\"12\",\"usrId\":\"u1\",\"version\":\"1.0\"";

TEST(ReportRecord, BuildsUploadedRecord) {
  struct Case {
    Props props;
    std::string expected;
  };
  const std::string base = kBaseFields;
  const std::string tail = kBaseTail;
  const std::vector<Case> cases = {
      {{{"type", "t"}},
       "{" + base + ",\"extra\":null,\"message\":\"t\",\"name\":\"appName\",\"sysLang\":\"en\",\"sysName\":"
       "\"linux\",\"sysVersion\":\"12\",\"type\":\"t\",\"usrId\":\"u1\",\"version\":\"1.0\"}"},
      {{{"build", "42"}},
       "{\"appName\":\"appName\",\"build\":\"42\",\"devGraph\":\"gpu\",\"devId\":\"d1\",\"devName\":\"host\","
       "\"devNet\":\"wifi\",\"devRom\":\"rom\",\"devVersion\":\"dv\",\"extra\":{\"build\":\"42\"},"
       "\"name\":\"appName\"," + tail + "}"},
      {{{"devVersion", "new"}, {"name", "mine"}},
       "{\"appName\":\"appName\",\"devGraph\":\"gpu\",\"devId\":\"d1\",\"devName\":\"host\",\"devNet\":\"wifi\","
       "\"devRom\":\"rom\",\"devVersion\":\"new\",\"extra\":{\"devVersion\":\"new\"},\"name\":\"mine\"," +
           tail + "}"},
      {{{"extra", "x"}, {"message", "\xc3\xa9t\xc3\xa9"}},
       "{" + base + ",\"extra\":null,\"message\":\"\xc3\xa9t\xc3\xa9\",\"name\":\"appName\"," + tail + "}"},
      {{}, "{\"extra\":null}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Record(c.props), c.expected);
}

TEST(ReportRecord, InvalidUtf8EmptiesTheRecord) {
  ReportInfo info;
  EXPECT_EQ(info.GetContent(), "null");
  info.SetProperty("message", "bad \xff byte");
  EXPECT_EQ(info.GetContent(), "");
  EXPECT_TRUE(BuildRecord(MakeBaseRecord(Base()), info).empty());
  EXPECT_EQ(testsupport::GrepOwnLog("get report info fail, json error: ").size(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("json parse fail, ec: ").size(), 1u);
}

TEST(ReportRecord, Registration) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  ::mkdir((d + "/logs").c_str(), 0755);
  std::ofstream(d + "/a.log") << "a";
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);

  ReportInfo info;
  info.AddLogFilePath("");
  info.AddLogFilePath(d + "/logs");
  info.AddLogFile({d + "/logs", "again"});
  info.AddLogFilePath(d + "/a.log");
  info.AddLogFile({d + "/a.log", "named"});
  info.AddLogFilePath(d + "/missing");
  info.AddLogFilePath(d + "/fifo");

  EXPECT_EQ(info.GetLogDirPaths(), (std::map<std::string, std::string>{{d + "/logs", ""}}));
  EXPECT_EQ(info.GetLogFilePaths(), (std::map<std::string, std::string>{{d + "/a.log", ""}}));
  struct Line {
    std::string text;
    size_t count;
  };
  for (const Line& l : {Line{"add log file path is null, skip", 1}, Line{"same log path [" + d + "/logs], skip", 1},
                        Line{"same log path [" + d + "/a.log], skip", 1}, Line{"log file not exist: " + d + "/missing", 1},
                        Line{"unkown file type: fifo, " + d + "/fifo", 1},
                        Line{"append path " + d + "/logs, type: directory", 1},
                        Line{"append path " + d + "/a.log, type: regular", 1}}) {
    EXPECT_EQ(testsupport::GrepOwnLog(l.text).size(), l.count) << l.text;
  }

  info.SetLogFiles({{d + "/a.log", "n"}});
  EXPECT_TRUE(info.GetLogDirPaths().empty());
  EXPECT_EQ(info.GetLogFilePaths(), (std::map<std::string, std::string>{{d + "/a.log", "n"}}));
  info.SetLogFiles({});
  EXPECT_TRUE(info.GetLogFilePaths().empty());
  EXPECT_TRUE(info.GetLogDirPaths().empty());
}

}  // namespace
}  // namespace bugreport
