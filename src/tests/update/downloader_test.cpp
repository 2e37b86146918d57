// The resumable downloader against the test cloud's file route.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <string>
#include <vector>

#include "interrupt_dialog/update/downloader.h"
#include "update/update_test_support.h"

namespace {

using cloud_peer::TestCloud;
using namespace updatetest;

constexpr size_t kDownloaderMiB = 1024 * 1024;

// Records every Finished.
struct Ends {
  explicit Ends(Downloader* d) {
    QObject::connect(d, &Downloader::Finished, [this](Downloader::DownloadState s) { states.push_back(s); });
  }
  std::vector<Downloader::DownloadState> states;
};

std::string DownloaderHome() { return std::string(qgetenv("HOME").constData()); }

QUrl UrlOf(const TestCloud& cloud, const std::string& path) { return QUrl(QString::fromStdString(cloud.BaseUrl() + path)); }

TEST(DownloaderTest, TransfersTable) {
  struct Case {
    const char* name;
    std::optional<std::string> partial;  // "head": the file's first 1000 bytes
    bool break_point;
    std::string route;
    TestCloud::FileOptions options;
    bool target_exists;
    std::string folder;  // below HOME; made by the downloader when missing
    std::string range;
    Downloader::DownloadState state;
    std::string line;
  };
  const Case cases[] = {
      {"fresh", std::nullopt, false, kFilePath, {}, false, "dl", "", Downloader::kDownloadSuccess,
       "Download and Rename successfully. File path: \""},
      {"resumed", std::string("head"), true, kFilePath, {}, true, "dl", "bytes=1000-", Downloader::kDownloadSuccess,
       "Download in break point way,starting from 1000 bytes"},
      {"flag_off", std::string("junk"), false, kFilePath, {}, false, "dl", "", Downloader::kDownloadSuccess,
       "Download and Rename successfully."},
      {"empty_partial", std::string(""), true, kFilePath, {}, false, "dl", "", Downloader::kDownloadSuccess,
       "Download and Rename successfully."},
      {"range_ignored", std::string("head"), true, kFilePath, {true, -1}, false, "dl", "bytes=1000-",
       Downloader::kDownloadSuccess, "range not honoured (status 200), starting over"},
      {"redirect", std::string("junk"), false, "/moved", {}, true, "dl", "", Downloader::kDownloadFailed,
       "Download failed, request was redirected. Redirect Code: 302"},
      {"not_found", std::nullopt, true, "/missing", {}, true, "dl", "", Downloader::kDownloadFailed,
       "Download failed, reply error: "},
      {"missing_folder", std::nullopt, true, kFilePath, {}, false, "new/sub", "", Downloader::kDownloadSuccess,
       "Download and Rename successfully."},
  };
  InChild([&] {
    TestCloud cloud;
    const std::string content = RandomBytes(5 * kDownloaderMiB);
    const std::string source = DownloaderHome() + "/source.bin";
    WriteFile(source, content);
    cloud.SetReply("GET", "/moved", 302, "moved", "text/plain");
    cloud.SetLocation("GET", "/moved", cloud.BaseUrl() + kFilePath);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      cloud.SetFile(kFilePath, content, c.options);
      const std::string folder = DownloaderHome() + "/" + c.folder;
      const std::string target = folder + "/ZentorShare.dmg";
      const std::string partial = target + ".download";
      QDir(QString::fromStdString(DownloaderHome() + "/new")).removeRecursively();
      QFile::remove(QString::fromStdString(target));
      QFile::remove(QString::fromStdString(partial));
      if (c.target_exists) WriteFile(target, "old installer");
      if (c.partial) WriteFile(partial, *c.partial == "head" ? content.substr(0, 1000) : *c.partial);
      const size_t before = Lines(c.line);
      const size_t requests = cloud.Requests().size();

      Downloader downloader;
      downloader.SetProgressCallback([](long long, long long) {});
      Ends ends(&downloader);
      downloader.SetBreakPointEnable(c.break_point);
      downloader.Download(UrlOf(cloud, c.route), QString::fromStdString(target));
      ASSERT_TRUE(WaitQt([&] { return !ends.states.empty(); }));
      EXPECT_EQ(ends.states, std::vector<Downloader::DownloadState>{c.state});
      EXPECT_EQ(Lines(c.line), before + 1);
      const auto all = cloud.Requests();
      ASSERT_EQ(all.size(), requests + 1);
      EXPECT_EQ(all.back().Header("Range"), c.range);
      EXPECT_FALSE(Exists(partial));
      if (c.folder == "new/sub") {
        // Folders made for the installer are the user's alone.
        for (const std::string& made : {DownloaderHome() + "/new", folder}) {
          EXPECT_EQ(QFile::permissions(QString::fromStdString(made)) & 0x0777, 0x0700) << made;
        }
      }
      if (c.state == Downloader::kDownloadSuccess) {
        EXPECT_TRUE(SameFiles(source, target));
      } else {
        // A failed transfer leaves the file there alone.
        EXPECT_EQ(ReadFile(target), "old installer");
      }
    }
    // Only the file route was asked; the redirect was not followed.
    EXPECT_EQ(cloud.Count("GET", "/moved"), 1u);
  });
}

TEST(DownloaderTest, ProgressCountsTheAppendedBytesTwice) {
  InChild([] {
    TestCloud cloud;
    cloud.SetFile(kFilePath, RandomBytes(1000), {false, 500});
    const std::string target = DownloaderHome() + "/p/ZentorShare.dmg";
    std::vector<std::pair<long long, long long>> reports;
    std::vector<long long> sizes;  // the partial's size at each report
    Downloader downloader;
    downloader.SetProgressCallback([&](long long value, long long total) {
      reports.emplace_back(value, total);
      sizes.push_back(QFile(QString::fromStdString(target + ".download")).size());
    });
    Ends ends(&downloader);
    downloader.Download(UrlOf(cloud, kFilePath), QString::fromStdString(target));
    const QString partial = QString::fromStdString(target + ".download");
    ASSERT_TRUE(WaitQt([&] { return cloud.Held("GET", kFilePath) == 1 && QFile(partial).size() == 500; }));
    // The stack reports progress at most every 100 ms: the report after the
    // first 500 bytes is given here, at the moment they are on disk.
    auto* reply = downloader.findChild<QNetworkReply*>();
    ASSERT_NE(reply, nullptr);
    emit reply->downloadProgress(500, 1000);
    EXPECT_EQ(reports.back(), std::make_pair(1000LL, 1500LL));
    cloud.ReleaseFile(kFilePath);
    ASSERT_TRUE(WaitQt([&] { return !ends.states.empty(); }));
    EXPECT_EQ(ends.states, std::vector<Downloader::DownloadState>{Downloader::kDownloadSuccess});
    EXPECT_EQ(reports.back(), std::make_pair(2000LL, 2000LL));
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].second - reports[i].first, 1000 - sizes[i]) << i;
  });
}

TEST(DownloaderTest, AStalledTransferTimesOutKeepsItsPartAndResumes) {
  InChild([] {
    TestCloud cloud;
    const std::string content = RandomBytes(5 * kDownloaderMiB);
    const std::string source = DownloaderHome() + "/source.bin";
    WriteFile(source, content);
    cloud.SetFile(kFilePath, content, {false, static_cast<int64_t>(kDownloaderMiB)});
    const std::string target = DownloaderHome() + "/dl/ZentorShare.dmg";
    const QString partial = QString::fromStdString(target + ".download");
    // Long enough that a loaded machine still delivers the first MiB in time.
    Downloader downloader(nullptr, 1500);
    downloader.SetProgressCallback([](long long, long long) {});
    Ends ends(&downloader);
    downloader.SetBreakPointEnable(true);
    downloader.Download(UrlOf(cloud, kFilePath), QString::fromStdString(target));
    ASSERT_TRUE(WaitQt([&] { return !ends.states.empty(); }));
    EXPECT_EQ(ends.states, std::vector<Downloader::DownloadState>{Downloader::kDownloadFailed});
    EXPECT_EQ(Lines("Download timeout"), 1u);
    EXPECT_EQ(QFile(partial).size(), static_cast<qint64>(kDownloaderMiB));
    EXPECT_FALSE(Exists(target));

    // The rest reaches the abandoned reply only.
    cloud.ReleaseFile(kFilePath);
    ASSERT_TRUE(WaitQt([&] { return cloud.BodiesEnded(kFilePath) == 1; }));
    EXPECT_EQ(QFile(partial).size(), static_cast<qint64>(kDownloaderMiB));
    EXPECT_EQ(ends.states.size(), 1u);

    downloader.Download(UrlOf(cloud, kFilePath), QString::fromStdString(target));
    ASSERT_TRUE(WaitQt([&] { return ends.states.size() == 2; }));
    EXPECT_EQ(ends.states.back(), Downloader::kDownloadSuccess);
    EXPECT_EQ(cloud.Ranges(kFilePath), (std::vector<std::string>{"", "bytes=1048576-"}));
    EXPECT_TRUE(SameFiles(source, target));
    EXPECT_EQ(Lines("Download timeout"), 1u);
  });
}

TEST(DownloaderTest, StopEndsATransferSilentlyAndIdleStopDoesNothing) {
  InChild([] {
    TestCloud cloud;
    cloud.SetFile(kFilePath, RandomBytes(2 * kDownloaderMiB), {false, static_cast<int64_t>(kDownloaderMiB)});
    const std::string target = DownloaderHome() + "/dl/ZentorShare.dmg";
    const std::string partial = target + ".download";
    Downloader downloader;
    downloader.SetProgressCallback([](long long, long long) {});
    Ends ends(&downloader);
    downloader.StopDownload();
    downloader.Download(UrlOf(cloud, kFilePath), QString::fromStdString(target));
    ASSERT_TRUE(WaitQt([&] {
      return cloud.Held("GET", kFilePath) == 1 && QFile(QString::fromStdString(partial)).size() == 1048576;
    }));
    downloader.StopDownload();
    EXPECT_FALSE(Exists(partial));
    EXPECT_EQ(Lines("Download failed, reply error: Operation canceled"), 1u);
    cloud.ReleaseFile(kFilePath);
    ASSERT_TRUE(WaitQt([&] { return cloud.BodiesEnded(kFilePath) == 1; }));
    downloader.StopDownload();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ends.states.empty());
    EXPECT_FALSE(Exists(partial));
    EXPECT_FALSE(Exists(target));
    EXPECT_EQ(Lines("Download failed"), 1u);
  });
}

TEST(DownloaderTest, AnUnopenablePartialFileFailsWithoutRequestOrQuit) {
  InChild([] {
    TestCloud cloud;
    cloud.SetFile(kFilePath, "data");
    const std::string target = DownloaderHome() + "/dl/ZentorShare.dmg";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target + ".download")));
    Downloader downloader;
    downloader.SetProgressCallback([](long long, long long) {});
    Ends ends(&downloader);
    QTimer::singleShot(0, [&] {
      downloader.SetBreakPointEnable(true);
      downloader.Download(UrlOf(cloud, kFilePath), QString::fromStdString(target));
      QTimer::singleShot(20, [] { QCoreApplication::exit(7); });
    });
    // The loop ends with our code, not with a quit asked by the downloader.
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(ends.states, std::vector<Downloader::DownloadState>{Downloader::kDownloadFailed});
    EXPECT_EQ(Lines("Open file failed \"" + target + ".download\""), 1u);
    EXPECT_EQ(cloud.Requests().size(), 0u);
  });
}

TEST(DownloaderTest, HttpsDownloadsTrustTheUpdateOriginsCaFile) {
  for (const bool with_ca : {true, false}) {
    SCOPED_TRACE(with_ca);
    InChild([&] {
      TestCloud cloud(cloud_peer::CloudOptions{true});
      UseCloud(cloud, with_ca);
      cloud.SetFile(kFilePath, "installer");
      const std::string target = DownloaderHome() + "/dl/ZentorShare.dmg";
      Downloader downloader;
      downloader.SetProgressCallback([](long long, long long) {});
      Ends ends(&downloader);
      downloader.Download(UrlOf(cloud, kFilePath), QString::fromStdString(target));
      ASSERT_TRUE(WaitQt([&] { return !ends.states.empty(); }));
      EXPECT_EQ(ends.states.front(), with_ca ? Downloader::kDownloadSuccess : Downloader::kDownloadFailed);
      EXPECT_EQ(Exists(target), with_ca);
      EXPECT_EQ(cloud.Count("GET", kFilePath), with_ca ? 1u : 0u);
    });
  }
}

}  // namespace
