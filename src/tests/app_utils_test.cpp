// The build, host, picture, restart and version helpers.
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <fstream>
#include <thread>

#include "app_test_support.h"
#include "platform/display_list.h"
#include "platform/system_version.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"
#include "utils/app_utils.h"
#include "utils/process_info.h"

namespace {

constexpr char kTag[] = "\"CorvaneClient\"";

size_t TaggedLines(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) n += line.find(kTag) != std::string::npos;
  return n;
}

TEST(BuildIdentityTest, VersionAndCommit) {
  EXPECT_EQ(utils::CommitText("1a2b3c4").toStdString(), "1a2b3c");
  EXPECT_EQ(utils::CommitText("").toStdString(), "Unknown");
  EXPECT_EQ(utils::VersionText("").toStdString(), "Unknown");
  const QString commit = GetCommitHash();
  EXPECT_TRUE(commit == "Unknown" || QRegularExpression("^[0-9a-f]{6}$").match(commit).hasMatch())
      << commit.toStdString();
  EXPECT_TRUE(QRegularExpression("^R\\.\\d+\\.\\d+\\.\\d+\\.\\d+-.+$").match(GetClientVersion()).hasMatch())
      << GetClientVersion().toStdString();
}

TEST(BuildIdentityTest, DependencyListPutsEachDateOnItsLine) {
  testsupport::TempDir dir("deps");
  const std::string path = dir.path() + "/dependencies_info.txt";
  const std::string text =
      "libfoo 1.0\n    Creation date: 2024-01-01 10:00:00 UTC\n"
      "libbar 2.0\r\n    Creation date: 2024-02-02 08:00:00 UTC libbaz 3.0\n    Creation date: 2024-03-03 UTC\n";
  std::ofstream(path, std::ios::binary) << text << std::string(1, '\0') << "after the NUL\n";
  EXPECT_EQ(utils::DependenciesInfoOf(QString::fromStdString(path)),
            "libfoo 1.0 Creation date: 2024-01-01 10:00:00 UTC\n"
            "libbar 2.0 Creation date: 2024-02-02 08:00:00 UTC \nlibbaz 3.0 Creation date: 2024-03-03 UTC\n");
  EXPECT_EQ(utils::DependenciesInfoOf(QString::fromStdString(dir.path() + "/missing")), "");
  // The build's own list.
  const std::string own = DumpDependenciesInfo();
  EXPECT_NE(own.find("qtbase5-dev "), std::string::npos) << own;
  EXPECT_EQ(own.find("\n    Creation date"), std::string::npos) << own;
}

TEST(SmallHelpersTest, Table) {
  EXPECT_EQ(Conver::GetRGBAString(QColor(255, 0, 0, 255)).toStdString(), "rgba(255,0,0,255)");
  EXPECT_EQ(Conver::GetRGBAString(QColor(0, 0, 0, 0)).toStdString(), "rgba(0,0,0,0)");
  struct Ratio {
    int w, h;
    bool is23;
  };
  for (const Ratio& r : {Ratio{2400, 1000, false}, Ratio{2399, 1000, true}, Ratio{2300, 1000, true},
                         Ratio{2299, 1000, false}, Ratio{1, 0, false}}) {
    EXPECT_EQ(utils::IsAspectRatio23(r.w, r.h), r.is23) << r.w << "x" << r.h;
  }
  EXPECT_FALSE(utils::IsSupportP2p());
  EXPECT_TRUE(utils::IsSupportBLE());
  EXPECT_EQ(ScaleRadius(7), 7);
  EXPECT_EQ(ScaleCache(), 1.0);
  EXPECT_EQ(utils::BackupsCurrentLog("/x").toStdString(), "");

  const size_t before = TaggedLines("scale is: 1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetOriginFactorRatio(), 1.0);
  EXPECT_EQ(TaggedLines("scale is: 1"), before + 1);
}

// The user's home in the password database, read here on its own.
std::string PasswordHome() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// HOME when it is absolute; else (root started without it, a service) the
// password database's home, never "/".
TEST(HomeFolderTest, HomeElseThePasswordDatabase) {
  const std::string db = PasswordHome();
  ASSERT_FALSE(db.empty());
  ASSERT_EQ(db[0], '/');
  using Value = std::optional<std::string>;
  struct Case {
    const char* name;
    Value home;
    std::string expected;
  };
  const Case cases[] = {
      {"HOME set", "/h/", "/h"}, {"HOME unset", std::nullopt, db}, {"HOME empty", "", db}, {"HOME relative", "h", db}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::EnvGuard home("HOME", c.home);
    testsupport::EnvGuard state("XDG_STATE_HOME", std::nullopt);
    EXPECT_EQ(utils::HomeDir().toStdString(), c.expected);
    EXPECT_EQ(utils::DefaultLogDir().toStdString(), c.expected + "/.local/state/CorvaneClient/logs");
  }
}

TEST(LogFolderTest, FollowsTheLoggerVariablesThenTheStateHome) {
  using Value = std::optional<std::string>;
  struct Case {
    const char* name;
    Value home, state, file_dir, log_dir;
    std::string dir;          // GetLogDir()
    std::string default_dir;  // DefaultLogDir()
  };
  const Value none;
  const std::string h_state = "/h/.local/state/CorvaneClient/logs";
  const std::string s_state = "/s/CorvaneClient/logs";
  const Case cases[] = {
      {"state home unset", "/h", none, none, none, h_state, h_state},
      {"state home set", "/h", "/s/", none, none, s_state, s_state},
      {"state home empty", "/h", "", none, none, h_state, h_state},
      {"state home relative", "/h", "state", none, none, h_state, h_state},
      {"no home", none, none, none, none, PasswordHome() + "/.local/state/CorvaneClient/logs",
       PasswordHome() + "/.local/state/CorvaneClient/logs"},
      {"KVLOG_FILE_DIR", "/h", "/s", "/k/logs/", none, "/k/logs", s_state},
      {"log_dir", "/h", "/s", none, "/l", "/l", s_state},
      {"KVLOG_FILE_DIR before log_dir", "/h", "/s", "/k", "/l", "/k", s_state},
      {"empty KVLOG_FILE_DIR", "/h", "/s", "", "/l", "/l", s_state},
      {"both empty", "/h", "/s", "", "", s_state, s_state},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::EnvGuard home("HOME", c.home);
    testsupport::EnvGuard state("XDG_STATE_HOME", c.state);
    testsupport::EnvGuard file_dir("KVLOG_FILE_DIR", c.file_dir);
    testsupport::EnvGuard log_dir("log_dir", c.log_dir);
    EXPECT_EQ(utils::GetLogDir().toStdString(), c.dir);
    EXPECT_EQ(utils::DefaultLogDir().toStdString(), c.default_dir);
  }
}

TEST(PictureTest, CircleAndRound) {
  apptest::GuiApp app;
  QImage red(200, 100, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const QImage circle = PixmapToCircle(QPixmap::fromImage(red), QSize(100, 100)).toImage();
  ASSERT_EQ(circle.size(), QSize(100, 100));
  EXPECT_EQ(qAlpha(circle.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(circle.pixel(99, 99)), 0);
  EXPECT_EQ(circle.pixelColor(50, 10), QColor(Qt::white));
  for (int y = 25; y <= 74; ++y) EXPECT_EQ(circle.pixelColor(50, y), QColor(Qt::red)) << y;
  EXPECT_TRUE(PixmapToCircle(QPixmap(), QSize(100, 100)).isNull());

  QImage green(100, 60, QImage::Format_ARGB32);
  green.fill(Qt::green);
  const QPixmap source = QPixmap::fromImage(green);
  const QImage plain = PixmapToRound(source, QSize(100, 60), 10, QPen(Qt::NoPen)).toImage();
  const QImage framed = PixmapToRound(source, QSize(100, 60), 10, QPen(Qt::blue, 2)).toImage();
  ASSERT_EQ(plain.size(), QSize(100, 60));
  for (const QPoint& p : {QPoint(50, 0), QPoint(0, 30), QPoint(99, 30), QPoint(50, 59)}) {
    EXPECT_EQ(plain.pixelColor(p), QColor(Qt::green)) << p.x() << "," << p.y();
    EXPECT_EQ(framed.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();
  }
  EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 0);
  EXPECT_TRUE(PixmapToRound(QPixmap(), QSize(10, 10), 2, QPen(Qt::NoPen)).isNull());
  EXPECT_TRUE(PixmapToRound(source, QSize(0, 0), 2, QPen(Qt::NoPen)).isNull());
}

TEST(RestartTest, ExitCodeAndDetachedStart) {
  const auto r = testsupport::RunInChild({}, [] {
    int argc = 1;
    char name[] = "restart_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, [] { QuitAppWithRestartRet(); });
    EXPECT_EQ(app.exec(), 101);

    testsupport::TempDir dir("restart");
    const std::string script = dir.path() + "/restart.sh";
    const std::string marker = dir.path() + "/marker";
    std::ofstream(script) << "#!/bin/sh\necho $$ > " << marker << ".tmp && mv " << marker << ".tmp " << marker
                          << "\n";
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RestartApp(QString::fromStdString(script));
    EXPECT_EQ(TaggedLines("Restart app " + script), 1u);
    EXPECT_TRUE(testsupport::WaitFor([&] { return QFile::exists(QString::fromStdString(marker)); }));
    std::ifstream in(marker);
    int pid = 0;
    in >> pid;
    EXPECT_GT(pid, 0);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(IpAddressTest, FirstIpv4OfTheUpInterfaces) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    testsupport::Shell("ip link set lo down");
    testsupport::Shell("ip link set kvd0 down");
    EXPECT_EQ(GetIpAddress().toStdString(), "");
    ASSERT_EQ(testsupport::Shell("ip addr add 198.51.100.7/24 dev kvd0").rfind("ERR", 0), std::string::npos);
    testsupport::Shell("ip link set kvd0 up");
    // Qt counts a link as up only once its operational state is.
    ASSERT_TRUE(testsupport::WaitForLinkOperational("kvd0"));
    EXPECT_EQ(GetIpAddress().toStdString(), "198.51.100.7");
    testsupport::Shell("ip link set lo up");
    EXPECT_EQ(GetIpAddress().toStdString(), "127.0.0.1");
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(VirtualScreenTest, VendorsOfTheVirtualDisplays) {
  auto list = std::make_shared<platform::SimulatedDisplayList>();
  auto previous = platform::DisplayList::Set(list);
  struct Row {
    uint32_t id;
    std::optional<uint32_t> vendor;
    bool virtual_screen;
  };
  const Row rows[] = {{1, 505, true}, {2, 8183, true}, {3, 4096, false}, {4, std::nullopt, false}};
  for (const Row& r : rows) {
    platform::DisplayInfo d;
    d.id = r.id;
    d.name = "display " + std::to_string(r.id);
    d.width = 1920;
    d.height = 1080;
    if (r.vendor) d.information = platform::DisplayInformation{*r.vendor, {}};
    list->Add(d);
  }
  for (const Row& r : rows) EXPECT_EQ(utils::IsVirtualScreen(r.id, "any"), r.virtual_screen) << r.id;
  EXPECT_FALSE(utils::IsVirtualScreen(99, "unknown"));
  platform::DisplayList::Set(previous);
}

TEST(ProcessInfoTest, CompareAt13_4_1) {
  platform::ScopedSystemVersion version({13, 4, 1});
  struct Row {
    const char* version;
    int result;
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([] { ProcessInfo::Compare("13.4"); });
  for (auto& t : threads) t.join();
  for (const Row& r : {Row{"13.4", 1}, Row{"13.4.1", 0}, Row{"13.5", -1}, Row{"14", -1}, Row{"12.3", 1}, Row{"", 1}}) {
    EXPECT_EQ(ProcessInfo::Compare(r.version), r.result) << r.version;
  }
  EXPECT_TRUE(ProcessInfo::Available("12.3"));
  EXPECT_TRUE(ProcessInfo::Available("13.4.1"));
  EXPECT_FALSE(ProcessInfo::Available("13.5"));
  EXPECT_EQ(TaggedLines("system_version = 13.4.1"), 1u);
}

}  // namespace

#include "icc_fixture.h"
#include "platform/color_profile.h"

namespace {

TEST(ColorProfileTest, DescriptionOfAProfileFile) {
  testsupport::TempDir dir("icc");
  const std::string good = dir.path() + "/kv.icc";
  apptest::WriteFile(good, apptest::MakeProfile(L"KV Test Display"));
  EXPECT_EQ(ProcessInfo::GetIccConfigName(QString::fromStdString(good).toStdWString()), L"KV Test Display");
  struct Row {
    size_t length;
    bool kept;
  };
  for (const Row& r : {Row{1023, true}, Row{1024, false}}) {
    const std::string path = dir.path() + "/long" + std::to_string(r.length) + ".icc";
    const std::wstring description(r.length, L'd');
    apptest::WriteFile(path, apptest::MakeProfile(description));
    EXPECT_EQ(ProcessInfo::GetIccConfigName(QString::fromStdString(path).toStdWString()),
              r.kept ? description : std::wstring())
        << r.length;
  }
  // Two-byte characters: 512 of them are 1,024 bytes.
  const std::string wide = dir.path() + "/wide.icc";
  apptest::WriteFile(wide, apptest::MakeProfile(std::wstring(512, L'\u00e9')));
  EXPECT_EQ(ProcessInfo::GetIccConfigName(QString::fromStdString(wide).toStdWString()), L"");
  const std::string junk = dir.path() + "/junk.icc";
  apptest::WriteFile(junk, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'});
  EXPECT_EQ(ProcessInfo::GetIccConfigName(QString::fromStdString(junk).toStdWString()), L"");
  EXPECT_EQ(ProcessInfo::GetIccConfigName(QString::fromStdString(dir.path() + "/missing.icc").toStdWString()), L"");
  EXPECT_EQ(ProcessInfo::GetIccConfigName(L""), L"");
}

TEST(ColorProfileTest, PathOfTheMainDisplaysProfile) {
  auto displays = std::make_shared<platform::SimulatedDisplayList>();
  auto profiles = std::make_shared<platform::SimulatedColorProfiles>();
  auto old_displays = platform::DisplayList::Set(displays);
  auto old_profiles = platform::ColorProfiles::Set(profiles);
  // No main display.
  EXPECT_EQ(ProcessInfo::GetIccFilePath(), L"");
  platform::DisplayInfo main;
  main.id = 7;
  main.width = 1920;
  main.height = 1080;
  displays->Add(main);
  EXPECT_EQ(ProcessInfo::GetIccFilePath(), L"");
  profiles->SetPath(7, "/profiles/Display 7.icc");
  EXPECT_EQ(ProcessInfo::GetIccFilePath(), L"/profiles/Display 7.icc");
  profiles->SetPath(7, "/" + std::string(1022, 'p'));
  EXPECT_EQ(ProcessInfo::GetIccFilePath().size(), 1023u);
  profiles->SetPath(7, "/" + std::string(1023, 'p'));
  EXPECT_EQ(ProcessInfo::GetIccFilePath(), L"");
  platform::ColorProfiles::Set(old_profiles);
  platform::DisplayList::Set(old_displays);
}

}  // namespace
