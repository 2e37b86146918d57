// The update configuration and the update check against the test cloud.
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <string>
#include <vector>

#include "config/setting.h"
#include "interrupt_dialog/update/app_info.h"
#include "interrupt_dialog/update/update_info.h"
#include "testsupport/network_namespace.h"
#include "update/update_test_support.h"
#include "utils/app_utils.h"

namespace {

using cloud_peer::TestCloud;
using namespace updatetest;

TEST(AppInfoTest, ConfigurationTable) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    std::string key;
    std::string version;
    std::string line;
  };
  const Case cases[] = {
      {"complete", std::string(R"({"appName":"ZentorShare","appKey":"k1","version":"R.1.2.3","x":1})"), "k1", "R.1.2.3",
       "App Name: \"ZentorShare\" App Key: \"k1\" Version: \"R.1.2.3\""},
      {"no_file", std::nullopt, "", "", "Open version config failed \""},
      {"version_number", std::string(R"({"appName":"ZentorShare","appKey":"k1","version":5})"), "k1", "",
       "Load app info exception: "},
      {"not_json", std::string("appKey=k1"), "", "", "Load app info exception: "},
      {"no_key", std::string(R"({"appName":"ZentorShare","version":"R.1"})"), "", "", "Load app info exception: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      const std::string path = std::string(qgetenv("HOME").constData()) + "/VersionConfig.json";
      if (c.content) WriteFile(path, *c.content);
      ASSERT_TRUE(AppInfo::SetConfigFile(QString::fromStdString(path)));
      EXPECT_EQ(AppInfo::GetAppKey().toStdString(), c.key);
      EXPECT_EQ(AppInfo::GetVersion().toStdString(), c.version);
      EXPECT_EQ(Lines(c.line), 1u);
      EXPECT_EQ(Lines("Load app info failed"), c.line.rfind("App Name", 0) == 0 ? 0u : 1u);
      // Read once: a later file change or new file is not seen.
      WriteFile(path, R"({"appName":"Z","appKey":"k2","version":"R.9"})");
      EXPECT_FALSE(AppInfo::SetConfigFile(QString::fromStdString(path)));
      EXPECT_EQ(AppInfo::GetAppKey().toStdString(), c.key);
      if (!c.content) { EXPECT_EQ(Lines(path), 1u); }
    });
  }
}

TEST(AppInfoTest, TheBuildWritesTheProgramsConfiguration) {
  InChild([] {
    // Test programs sit beside the client program.
    ASSERT_TRUE(QFile::exists(AppInfo::DefaultConfigFile())) << AppInfo::DefaultConfigFile().toStdString();
    EXPECT_EQ(AppInfo::GetVersion(), GetClientVersion());
    EXPECT_FALSE(AppInfo::GetAppKey().isEmpty());
    EXPECT_EQ(Lines("App Name: \"ZentorShare\" App Key: \""), 1u);
  });
}

std::vector<cloud_peer::CloudRequest> Checks(const TestCloud& cloud) { return cloud.Requests("GET", kCheckPath); }

TEST(UpdateInfoTest, QueriesWaitForTheHostAndCarryTheirParameters) {
  Folders folders;
  InChild(
      [] {
        TestCloud cloud;
        UseCloud(cloud);
        UseConfig();
        Setting::SetValue<QString>(Setting::kUuid, "uuid-1");
        cloud.SetReply("GET", kCheckPath, 200, Answer({{"policyId", "\"p7\""}}));
        UpdateInfo info;
        // The resolver's report has not been handled yet.
        EXPECT_FALSE(info.FetchUpdateInfo());
        EXPECT_EQ(Lines("not dns"), 1u);
        EXPECT_EQ(cloud.Count("GET", kCheckPath), 0u);

        ASSERT_TRUE(WaitResolved());
        EXPECT_EQ(Lines("Resolvered " + cloud.BaseUrl() + kCheckPath + ", 127.0.0.1:" + std::to_string(cloud.Port())),
                  1u);
        EXPECT_TRUE(info.FetchUpdateInfo());
        ASSERT_EQ(Checks(cloud).size(), 1u);
        const auto first = Checks(cloud)[0];
        const std::pair<const char*, const char*> expected[] = {{"appKey", "k1"},
                                                                {"versionCode", "R.1.2.3"},
                                                                {"platform", "android_rom"},
                                                                {"deviceMac", "uuid-1"},
                                                                {"policyId", ""}};
        for (const auto& e : expected) {
          EXPECT_EQ(first.ParamCount(e.first), 1u) << e.first;
          EXPECT_EQ(first.Param(e.first), e.second) << e.first;
        }
        EXPECT_EQ(first.params.size(), 5u);
        EXPECT_EQ(first.body, "");
        EXPECT_EQ(Lines("Request url: " + cloud.BaseUrl() + kCheckPath + "?appKey=k1&versionCode=R.1.2.3"), 1u);

        // The stored policy id goes with the next query.
        cloud.SetReply("GET", kCheckPath, 200, Answer({{"policyId", "\"a&platform=x#y\""}}));
        EXPECT_TRUE(info.FetchUpdateInfo());
        ASSERT_EQ(Checks(cloud).size(), 2u);
        EXPECT_EQ(Checks(cloud)[1].Param("policyId"), "p7");
      },
      &folders);
  // A new process sends the stored id; delimiters inside it stay inside it.
  InChild(
      [] {
        TestCloud cloud;
        UseCloud(cloud);
        UseConfig();
        cloud.SetReply("GET", kCheckPath, 200, Answer({{"policyId", "\"a&platform=x#y\""}}));
        UpdateInfo info;
        ASSERT_TRUE(WaitResolved());
        EXPECT_TRUE(info.FetchUpdateInfo());
        const auto checks = Checks(cloud);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].ParamCount("policyId"), 1u);
        EXPECT_EQ(checks[0].Param("policyId"), "a&platform=x#y");
        EXPECT_EQ(checks[0].ParamCount("platform"), 1u);
        EXPECT_EQ(checks[0].Param("platform"), "android_rom");
        EXPECT_EQ(checks[0].Param("deviceMac"), "uuid-1");
        EXPECT_EQ(checks[0].params.size(), 5u);
        EXPECT_EQ(checks[0].target.find('#'), std::string::npos) << checks[0].target;
      },
      &folders);
}

TEST(UpdateInfoTest, AgreedPlanSendsTheFirstRunningInterfacesAddress) {
  InNamespaces([] {
    // The link may be one end of a veth pair: both ends carry the address.
    for (const char* link : {"kvd0", "kvd0p"}) {
      testsupport::Shell(std::string("ip link show ") + link + " >/dev/null 2>&1 && ip link set " + link +
                         " address 02:11:22:33:44:55");
    }
    // An address beside loopback, so address-configured look-ups ask at all.
    ASSERT_EQ(testsupport::Shell("ip addr add 198.51.100.1/24 dev kvd0").rfind("ERR", 0), std::string::npos);
    TestCloud cloud;
    UseCloud(cloud);
    UseConfig();
    Setting::SetValue<bool>(Setting::kAgreeUserPlan, true);
    Setting::SetValue<QString>(Setting::kUuid, "uuid-1");
    cloud.SetReply("GET", kCheckPath, 200, Answer());
    EXPECT_EQ(GetMacAddress(), "02:11:22:33:44:55");
    UpdateInfo info;
    ASSERT_TRUE(WaitResolved());
    EXPECT_TRUE(info.FetchUpdateInfo());
    // With loopback alone there is no such interface.
    for (const char* link : {"kvd0", "kvd0p"}) {
      testsupport::Shell(std::string("ip link show ") + link + " >/dev/null 2>&1 && ip link set " + link + " down");
    }
    EXPECT_EQ(GetMacAddress(), "");
    EXPECT_TRUE(info.FetchUpdateInfo());
    const auto checks = Checks(cloud);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].Param("deviceMac"), "02:11:22:33:44:55");
    EXPECT_EQ(checks[1].ParamCount("deviceMac"), 1u);
    EXPECT_EQ(checks[1].Param("deviceMac"), "");
  });
}

TEST(UpdateInfoTest, AnswersTable) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool fetched;
    bool need;
    bool new_strings;  // name, version, url, md5 from the answer
    bool new_has_update;
    bool new_desc;
    bool new_force;
    bool policy_stored;
    std::string line;
  };
  // The answer before each case: every field old.
  const std::string old_answer =
      Answer({{"name", "\"n0\""}, {"versionCode", "\"R.0\""}, {"downloadUrl", "\"u0\""}, {"fileMd5", "\"m0\""},
              {"hasUpdate", "false"}, {"updateDesc", "\"d0\""}, {"isForceUpdate", "true"}, {"policyId", "\"p0\""}});
  const auto answer = [](const std::string& version, const std::string& has, std::optional<std::string> force = "false") {
    return Answer({{"name", "\"n1\""}, {"versionCode", "\"" + version + "\""}, {"downloadUrl", "\"u1\""},
                   {"fileMd5", "\"m1\""}, {"hasUpdate", has}, {"updateDesc", "\"d1\""}, {"isForceUpdate", force},
                   {"policyId", "\"p1\""}});
  };
  const Case cases[] = {
      {"same_version", 200, answer("R.1.2.3", "true"), true, false, true, true, true, true, true,
       "Fetch and parse update info successfully. App Name: \"n1\" Origin Version: \"R.1.2.3\" Download Url: \"u1\" "
       "File Md5: \"m1\" Need Update: true Update Description: \"d1\""},
      {"older_version", 200, answer("R.1.2.2", "true"), true, true, true, true, true, true, true,
       "successfully. App Name: \"n1\" Origin Version: \"R.1.2.2\""},
      {"letter_case", 200, answer("r.1.2.3", "true"), true, true, true, true, true, true, true,
       "successfully. App Name: \"n1\" Origin Version: \"r.1.2.3\""},
      {"no_update", 200, answer("R.1.2.4", "false"), true, false, true, true, true, true, true,
       "successfully. App Name: \"n1\" Origin Version: \"R.1.2.4\" Download Url: \"u1\" File Md5: \"m1\" "
       "Need Update: false"},
      {"no_force", 200, answer("R.1.2.4", "true", std::nullopt), true, true, true, true, true, false, false,
       "Parse update info json exception: "},
      {"has_update_text", 200, answer("R.1.2.4", "\"true\""), true, false, true, false, false, false, false,
       "Parse update info json exception: "},
      {"not_json", 200, "x", true, false, false, false, false, false, false, "Parse update info json exception: "},
      {"not_found", 404, answer("R.1.2.4", "true"), false, false, false, false, false, false, false,
       "Fetch update info failed, reply error:"},
  };
  InChild([&] {
    TestCloud cloud;
    UseCloud(cloud);
    UseConfig();
    UpdateInfo info;
    ASSERT_TRUE(WaitResolved());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      cloud.SetScript("GET", kCheckPath, {{TestCloud::Mode::kReply, 200, old_answer}, {TestCloud::Mode::kReply, c.status, c.body}});
      ASSERT_TRUE(info.FetchUpdateInfo());
      ASSERT_EQ(info.GetFileMd5(), "m0");
      const size_t before = Lines(c.line);
      const size_t maybe = Lines("May Not Need to Update or Request Url Error");
      EXPECT_EQ(info.FetchUpdateInfo(), c.fetched);
      EXPECT_EQ(Lines(c.line), before + 1);
      const bool parse_failed = c.line.rfind("Parse", 0) == 0;
      EXPECT_EQ(Lines("May Not Need to Update or Request Url Error"), maybe + (parse_failed ? 1 : 0));
      EXPECT_EQ(info.NeedToUpdate(), c.need);
      EXPECT_EQ(info.GetDownloadUrl(), c.new_strings ? "u1" : "u0");
      EXPECT_EQ(info.GetFileMd5(), c.new_strings ? "m1" : "m0");
      EXPECT_EQ(info.GetUpdateDescription(), c.new_desc ? "d1" : "d0");
      EXPECT_EQ(info.IsForceUpdate(), !c.new_force);
      EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QString>(Setting::kPolicyOtaId),
                c.policy_stored ? "p1" : "p0");
      // has-update shows through a version that differs.
      if (c.new_strings && !c.new_has_update) { EXPECT_FALSE(info.NeedToUpdate()); }
    }
  });
}

TEST(UpdateInfoTest, AQueryWaitingForAnAnswerIsTheOnlyOneAndQuittingEndsIt) {
  InChild([] {
    TestCloud cloud;
    UseCloud(cloud);
    UseConfig();
    cloud.SetReply("GET", kCheckPath, 200, Answer());
    cloud.SetMode("GET", kCheckPath, TestCloud::Mode::kStall);
    UpdateInfo info;
    ASSERT_TRUE(WaitResolved());
    bool outer_done = false;
    bool outer = true;
    int inner_true = 0;
    QTimer::singleShot(0, [&] {
      outer = info.FetchUpdateInfo();
      outer_done = true;
    });
    // Ticks while the first query waits in its nested loop.
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] { inner_true += info.FetchUpdateInfo() ? 1 : 0; });
    ticks.start();
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (cloud.Held("GET", kCheckPath) == 1 && Lines("update query running, skip") >= 3) QCoreApplication::exit(0);
    });
    watch.start();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(outer_done);
    EXPECT_FALSE(outer);
    EXPECT_EQ(inner_true, 0);
    EXPECT_EQ(Lines("Fetch update info failed, reply error:Operation canceled"), 1u);
    EXPECT_EQ(cloud.Count("GET", kCheckPath), 1u);
  });
}

TEST(UpdateInfoTest, HttpsOriginTrustsItsCaFileOnly) {
  for (const bool with_ca : {true, false}) {
    SCOPED_TRACE(with_ca);
    InChild([&] {
      TestCloud cloud(cloud_peer::CloudOptions{true});
      UseCloud(cloud, with_ca);
      UseConfig();
      cloud.SetReply("GET", kCheckPath, 200, Answer());
      UpdateInfo info;
      ASSERT_TRUE(WaitResolved());
      EXPECT_EQ(info.FetchUpdateInfo(), with_ca);
      EXPECT_EQ(info.NeedToUpdate(), with_ca);
      EXPECT_EQ(cloud.Count("GET", kCheckPath), with_ca ? 1u : 0u);
      EXPECT_EQ(Lines("Fetch update info failed, reply error:"), with_ca ? 0u : 1u);
    });
  }
}

}  // namespace
