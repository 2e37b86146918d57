// The update service: its query ticks and the installer download with its
// checksum, against the test cloud.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "interrupt_dialog/update/update_service.h"
#include "update/update_test_support.h"

namespace {

using cloud_peer::TestCloud;
using namespace updatetest;

constexpr size_t kMiB = 1024 * 1024;

std::string Home() { return std::string(qgetenv("HOME").constData()); }

struct Results {
  explicit Results(UpdateService* s) {
    QObject::connect(s, &UpdateService::UpdateInfoResult, [this](bool need, bool force, const QString& info) {
      queries.emplace_back(need, force, info.toStdString());
    });
    QObject::connect(s, &UpdateService::DownloadFinished, [this](bool ok) { downloads.push_back(ok); });
  }
  std::vector<std::tuple<bool, bool, std::string>> queries;
  std::vector<bool> downloads;
};

UpdateService::Timing Fast(int download_timeout_ms = 30000) {
  UpdateService::Timing t;
  t.query_interval_ms = 20;
  t.download_timeout_ms = download_timeout_ms;
  return t;
}

std::string Md5Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<int>(bytes.size())), QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

TEST(UpdateServiceTest, TicksReportEveryResultUntilAnUpdate) {
  InChild([] {
    TestCloud cloud;
    UseCloud(cloud);
    UseConfig();
    const std::string none = Answer({{"hasUpdate", "false"}, {"isForceUpdate", "true"}});
    cloud.SetScript("GET", kCheckPath,
                    {{TestCloud::Mode::kReply, 200, none},
                     {TestCloud::Mode::kReply, 404, "{}"},
                     {TestCloud::Mode::kReply, 200, Answer({{"updateDesc", "\"desc\""}})}});
    UpdateService service(Fast());
    Results results(&service);
    ASSERT_TRUE(WaitResolved());
    service.StartQuerryUpdateInfo();
    ASSERT_TRUE(WaitQt([&] { return results.queries.size() == 3; }));
    using R = std::tuple<bool, bool, std::string>;
    // The force flag is the last parsed answer's.
    EXPECT_EQ(results.queries, (std::vector<R>{{false, true, ""}, {false, true, ""}, {true, false, "desc"}}));
    EXPECT_EQ(Lines("Not NeedToUpdate"), 2u);
    EXPECT_EQ(Lines("NeedToUpdate"), 3u);  // "Not NeedToUpdate" twice and "NeedToUpdate" once
    // The timer stopped with the update: ten more intervals bring nothing.
    WaitQt([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(results.queries.size(), 3u);
    EXPECT_EQ(cloud.Count("GET", kCheckPath), 3u);
  });
}

TEST(UpdateServiceTest, TicksDuringAnUnansweredCheckSendNothing) {
  InChild([] {
    TestCloud cloud;
    UseCloud(cloud);
    UseConfig();
    cloud.SetReply("GET", kCheckPath, 200, Answer());
    cloud.SetMode("GET", kCheckPath, TestCloud::Mode::kStall);
    UpdateService service(Fast());
    Results results(&service);
    ASSERT_TRUE(WaitResolved());
    service.StartQuerryUpdateInfo();
    // Ten query intervals pass while the first check waits; then the
    // application quits.
    int held_ticks = 0;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (cloud.Held("GET", kCheckPath) == 1 && ++held_ticks == 10) QCoreApplication::exit(0);
    });
    watch.start();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(cloud.Count("GET", kCheckPath), 1u);
    // Only the waiting tick reports, once it ended.
    using R = std::tuple<bool, bool, std::string>;
    EXPECT_EQ(results.queries, (std::vector<R>{{false, false, ""}}));
    EXPECT_EQ(Lines("Fetch update info failed, reply error:Operation canceled"), 1u);
  });
}

// A service that has seen an update whose installer is the cloud's file.
struct Scene {
  Scene(const std::string& content, const std::string& md5, UpdateService::Timing timing = Fast()) {
    UseCloud(cloud);
    UseConfig();
    owned = std::make_unique<UpdateService>(timing);
    results = std::make_unique<Results>(owned.get());
    cloud.SetFile(kFilePath, content);
    cloud.SetReply("GET", kCheckPath, 200,
                   Answer({{"downloadUrl", "\"" + cloud.BaseUrl() + kFilePath + "\""}, {"fileMd5", "\"" + md5 + "\""}}));
    target = Home() + "/cache/ZentorShare.dmg";
    service().SetDownloadFilePath(QString::fromStdString(target));
    service().SetBreakPointEnable(true);
    service().RegisterDownloadResultCallback(
        [this](long long value, long long total) { progress.emplace_back(value, total); });
    EXPECT_TRUE(WaitResolved());
    service().StartQuerryUpdateInfo();
    EXPECT_TRUE(WaitQt([&] { return !results->queries.empty(); }));
    EXPECT_TRUE(std::get<0>(results->queries.back()));
  }
  UpdateService& service() { return *owned; }
  const std::vector<bool>& downloads() const { return results->downloads; }
  TestCloud cloud;
  std::unique_ptr<UpdateService> owned;
  std::unique_ptr<Results> results;
  std::string target;
  std::vector<std::pair<long long, long long>> progress;
};

TEST(UpdateServiceTest, AnInstallerWithTheExpectedChecksumIsNotFetched) {
  InChild([] {
    const std::string content = RandomBytes(4096);
    Scene s(content, Md5Hex(content));
    WriteFile(s.target, content);
    s.service().StartDownload();
    // Before StartDownload returned.
    EXPECT_EQ(s.downloads(), std::vector<bool>{true});
    EXPECT_EQ(Lines("Already esixt same file " + s.target + " md5sum  " + Md5Hex(content) + " "), 1u);
    EXPECT_EQ(s.cloud.Count("GET", kFilePath), 0u);
    EXPECT_EQ(Lines("Download state "), 0u);
  });
}

TEST(UpdateServiceTest, DownloadsEndWithTheirChecksumTable) {
  struct Case {
    const char* name;
    bool upper_md5;
    bool wrong_md5;
    std::vector<bool> expected;  // one per StartDownload, in order
  };
  const Case cases[] = {
      {"matching", false, false, {true}},
      {"upper_case_md5", true, false, {false, false}},
      {"wrong_md5", false, true, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      const std::string content = RandomBytes(5 * kMiB);
      std::string md5 = Md5Hex(content);
      if (c.upper_md5) md5 = QString::fromStdString(md5).toUpper().toStdString();
      if (c.wrong_md5) md5 = Md5Hex("other");
      Scene s(content, md5);
      for (size_t i = 0; i < c.expected.size(); ++i) {
        s.service().StartDownload();
        ASSERT_TRUE(WaitQt([&] { return s.downloads().size() == i + 1; }));
        EXPECT_EQ(Lines("Download state 1"), i + 1);
      }
      EXPECT_EQ(s.downloads(), c.expected);
      EXPECT_EQ(s.cloud.Count("GET", kFilePath), c.expected.size());
      EXPECT_TRUE(ReadFile(s.target) == content);
      ASSERT_FALSE(s.progress.empty());
      EXPECT_EQ(s.progress.back(), std::make_pair(static_cast<long long>(2 * content.size()),
                                                  static_cast<long long>(2 * content.size())));
    });
  }
}

TEST(UpdateServiceTest, ATimedOutDownloadFailsAndARetryResumesIt) {
  InChild([] {
    const std::string content = RandomBytes(3 * kMiB);
    Scene s(content, Md5Hex(content), Fast(1500));
    s.cloud.SetFile(kFilePath, content, {false, static_cast<int64_t>(kMiB)});
    s.service().StartDownload();
    ASSERT_TRUE(WaitQt([&] { return s.downloads().size() == 1; }));
    EXPECT_EQ(s.downloads(), std::vector<bool>{false});
    EXPECT_EQ(Lines("Download state 0"), 1u);
    s.cloud.ReleaseFile(kFilePath);
    s.service().RetryDownload();
    ASSERT_TRUE(WaitQt([&] { return s.downloads().size() == 2; }));
    EXPECT_EQ(s.downloads(), (std::vector<bool>{false, true}));
    EXPECT_EQ(s.cloud.Ranges(kFilePath), (std::vector<std::string>{"", "bytes=1048576-"}));
    EXPECT_TRUE(ReadFile(s.target) == content);
    EXPECT_EQ(Lines("Download state "), 2u);
  });
}

TEST(UpdateServiceTest, StoppedDownloadReportsNothing) {
  InChild([] {
    const std::string content = RandomBytes(2 * kMiB);
    Scene s(content, Md5Hex(content));
    s.cloud.SetFile(kFilePath, content, {false, static_cast<int64_t>(kMiB)});
    s.service().StartDownload();
    ASSERT_TRUE(WaitQt([&] { return s.cloud.Held("GET", kFilePath) == 1; }));
    s.service().StopDownload();
    EXPECT_FALSE(Exists(s.target + ".download"));
    s.cloud.ReleaseFile(kFilePath);
    ASSERT_TRUE(WaitQt([&] { return s.cloud.BodiesEnded(kFilePath) == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.downloads().empty());
    EXPECT_EQ(Lines("Download state "), 0u);
  });
}

TEST(UpdateServiceTest, FileMd5MatchesMd5sum) {
  InChild([] {
    const std::string dir = Home();
    WriteFile(dir + "/big", RandomBytes(5 * kMiB));
    WriteFile(dir + "/empty", "");
    for (const std::string name : {"big", "empty"}) {
      const std::string path = dir + "/" + name;
      EXPECT_EQ(GetFileMd5sum(QString::fromStdString(path)).toHex().toStdString(), Md5sumOf(path)) << name;
      EXPECT_EQ(GetFileMd5sum(QString::fromStdString(path)).size(), 16);
    }
    EXPECT_EQ(GetFileMd5sum(QString::fromStdString(dir + "/missing")).toHex().toStdString(),
              "d41d8cd98f00b204e9800998ecf8427e");
  });
}

TEST(UpdateServiceTest, TheInstallerGoesToThePerUserCacheFolder) {
  InChild([] {
    const std::string cache = std::string(qgetenv("XDG_CACHE_HOME").constData());
    EXPECT_EQ(kUpdateFilePath.toStdString(), cache + "/corvane_update/ZentorShare.dmg");
    EXPECT_EQ(kUpdateFilePath, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/ZentorShare.dmg");
  });
}

}  // namespace
