// The frame's building blocks in process: options, the Qt message bridge, the
// interface language, the single-instance object and its web-open listener.
// Each case that needs a Qt application or its own log runs in a child.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTranslator>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "frame/raw_http.h"
#include "main/app_frame.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/app_utils.h"
#include "utils/single_application.h"
#include "utils/translate.h"

namespace {

using Env = std::map<std::string, std::optional<std::string>>;

void ExpectChildOk(const testsupport::ChildResult& r) {
  EXPECT_TRUE(r.Ok()) << "exit " << r.exit_code << " signal " << r.signal << "\n" << r.out << r.err;
}

// Index of the first line at or after `from` holding the text; -1 when none.
int FindFrom(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i) {
    if (lines[size_t(i)].find(text) != std::string::npos) return i;
  }
  return -1;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// ---- options ----

TEST(FrameOptions, OneOptionWithTwoNamesAndNoHelpOrVersion) {
  ExpectChildOk(testsupport::RunInChild({}, [] {
    int argc = 1;
    char name[] = "CorvaneClient";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    InitOption(parser);
    EXPECT_NE(parser.helpText().indexOf("--pc, --pincode <pincode-value>  connect to pincode when application start"),
              -1)
        << parser.helpText().toStdString();
    struct Case {
      QStringList args;
      bool parses;
      QString value;
    };
    const Case cases[] = {
        {{"app", "--pincode", "abc123"}, true, "abc123"},
        {{"app", "--pc", "abcdefgh"}, true, "abcdefgh"},
        {{"app", "--pincode=12345"}, true, "12345"},
        {{"app"}, true, ""},
        {{"app", "--help"}, false, ""},
        {{"app", "-h"}, false, ""},
        {{"app", "--version"}, false, ""},
        {{"app", "-v"}, false, ""},
        {{"app", "--pincode"}, false, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args.join(' ').toStdString());
      QCommandLineParser p;
      InitOption(p);
      EXPECT_EQ(p.parse(c.args), c.parses);
      if (c.parses) {
        EXPECT_EQ(p.isSet("pincode"), !c.value.isEmpty());
        EXPECT_EQ(p.value("pc"), c.value);
      }
    }
  }));
}

// ---- Qt message bridge ----

TEST(FrameQtBridge, TypesMapToLevelsAndTheContextPrefix) {
  ExpectChildOk(testsupport::RunInChild({}, [] {
    struct Case {
      int type;
      const char* file;
      const char* function;
      const char* text;
      const char* logged;  // "" when nothing is written
      const char* level;
    };
    const Case cases[] = {
        {QtWarningMsg, "w", "f", "x", "] w_f_7 x", "[T]"},
        {QtWarningMsg, nullptr, "f", "x-nofile", "] x-nofile", "[T]"},
        {QtWarningMsg, "w", nullptr, "x-nofunc", "] x-nofunc", "[T]"},
        {QtDebugMsg, "w", "f", "x-debug", "] w_f_7 x-debug", "[T]"},
        {QtInfoMsg, "w", "f", "x-info", "] w_f_7 x-info", "[T]"},
        {QtCriticalMsg, "w", "f", "x-critical", "] w_f_7 x-critical", "[E]"},
        {QtFatalMsg, "w", "f", "x-fatal", "] w_f_7 x-fatal", "[E]"},
        {5, "w", "f", "x-five", "", ""},
    };
    for (const Case& c : cases) {
      QtLogToZentorLog(QtMsgType(c.type), QMessageLogContext(c.file, 7, c.function, "default"),
                       QString::fromUtf8(c.text));
    }
    const auto lines = testsupport::ReadOwnLog();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      std::vector<std::string> hits;
      for (const auto& line : lines) {
        if (c.logged[0] == '\0' ? line.find(c.text) != std::string::npos : EndsWith(line, c.logged)) {
          hits.push_back(line);
        }
      }
      if (c.logged[0] == '\0') {
        EXPECT_TRUE(hits.empty());
        continue;
      }
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_NE(hits[0].find(c.level), std::string::npos) << hits[0];
      EXPECT_NE(hits[0].find("\"CorvaneClient\""), std::string::npos) << hits[0];
    }
  }));
}

// ---- interface language ----

TEST(FrameLanguage, TagJoiner) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh-Hans-CN", "zh_CN"}, {"en-US", "en_US"}, {"en", "en_en"}, {"x", "x"},
      {"", ""},                {"zh-", "zh_"},     {"a--b", "a_b"},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::GetUiLang(QString(c.first)).toStdString(), c.second) << c.first;
}

TEST(FrameLanguage, ChoosesTheFileFromThePreferredLanguages) {
  struct Case {
    const char* name;
    Env env;
    std::vector<std::string> log;  // in this order
    QString shown;                 // translate("Language", "English")
    QString ui_lang;
    bool is_cn;
  };
  const Env unset_override{{"CORVANE_QT_LANG_NAME", std::nullopt}};
  const Case cases[] = {
      {"zh-Hans-CN",
       {{"LANGUAGE", "zh_Hans_CN"}, {"LC_ALL", "zh_CN.UTF-8"}, {"CORVANE_QT_LANG_NAME", std::nullopt}},
       {"locale name: zh_CN, ui languages: zh-CN", "Load translate file :/zh_CN.qm successfully"},
       QString::fromUtf8("简体中文"),
       "zh_CN",
       true},
      {"zh-Hant-HK",
       {{"LANGUAGE", "zh_Hant_HK"}, {"LC_ALL", "zh_HK.UTF-8"}, {"CORVANE_QT_LANG_NAME", std::nullopt}},
       {"locale name: zh_HK", "Load translate file :/zh_HK.qm successfully"},
       QString::fromUtf8("繁體中文（香港）"),
       "zh_HK",
       true},
      {"en-US",
       {{"LANGUAGE", "en_US"}, {"LC_ALL", "en_US.UTF-8"}, {"CORVANE_QT_LANG_NAME", std::nullopt}},
       {"locale name: en_US, ui languages: en-US", "Load translate file :/en_US.qm successfully"},
       "English",
       "en_US",
       false},
      {"override ja",
       {{"LANGUAGE", "en_US"}, {"LC_ALL", "en_US.UTF-8"}, {"CORVANE_QT_LANG_NAME", "ja"}},
       {"locale name: en_US", "Load translate file :/ja.qm successfully"},
       QString::fromUtf8("日本語"),
       "ja",
       false},
      {"override without a file",
       {{"LANGUAGE", "de_DE"}, {"LC_ALL", "de_DE.UTF-8"}, {"CORVANE_QT_LANG_NAME", "xx"}},
       {"locale name: de_DE", "Fail to load translate file :/xx.qm", "Fail to load translate file :/xx.qm",
        "Fail to load translate file :/xx.qm", "Fail to load translate file :/xx.qm",
        "Load translate file :/en.qm successfully"},
       "English",
       "xx",
       false},
      {"override leaving the resources",
       {{"LANGUAGE", "fr_FR"}, {"LC_ALL", "fr_FR.UTF-8"}, {"CORVANE_QT_LANG_NAME", "../x"}},
       {"Fail to load translate file :/../x.qm", "Fail to load translate file :/../x.qm",
        "Fail to load translate file :/../x.qm", "Fail to load translate file :/../x.qm",
        "Load translate file :/en.qm successfully"},
       "English",
       "../x",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("lang");
    std::filesystem::create_directories(dir.path() + "/cwd");
    ExpectChildOk(testsupport::RunInChild(c.env, [&] {
      int argc = 1;
      char name[] = "CorvaneClient";
      char* argv[] = {name, nullptr};
      QCoreApplication app(argc, argv);
      // Translations on disk next to and above the working folder must stay out of reach.
      ASSERT_TRUE(QFile::copy(":/ja.qm", QString::fromStdString(dir.path() + "/x.qm")));
      ASSERT_TRUE(QFile::copy(":/ja.qm", QString::fromStdString(dir.path() + "/cwd/x.qm")));
      ASSERT_EQ(::chdir((dir.path() + "/cwd").c_str()), 0);
      utils::Translate();
      EXPECT_EQ(QCoreApplication::translate("Language", "English"), c.shown);
      EXPECT_EQ(utils::GetUiLang(), c.ui_lang);
      EXPECT_EQ(utils::IsCN(), c.is_cn);
      const auto lines = testsupport::ReadOwnLog();
      int at = -1;
      for (const auto& text : c.log) {
        at = FindFrom(lines, text, at + 1);
        EXPECT_GE(at, 0) << text;
      }
      // The success line is the last attempt.
      const int loaded = FindFrom(lines, "successfully");
      EXPECT_EQ(FindFrom(lines, "Fail to load translate file", loaded + 1), -1);
      EXPECT_EQ(FindFrom(lines, "Load translate file fail"), -1);
      EXPECT_GE(FindFrom(lines, "FeatureGuide get ui languages name " + c.ui_lang.toStdString()), 0);
    }));
  }
}

TEST(FrameLanguage, SixteenTranslationsAtTheResourceRoot) {
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "Русский"},  {"pt", "Português"}, {"id", "Bahasa Indonesia"},  {"vi", "Tiếng Việt"},
      {"en", "English"},  {"ko", "한국어"},    {"th", "ไทย"},               {"es", "Español"},
      {"fr", "Français"}, {"ja", "日本語"},    {"de", "Deutsch"},            {"it", "Italiano"},
      {"pl", "Polski"},   {"zh_CN", "简体中文"}, {"zh_HK", "繁體中文（香港）"}, {"zh_TW", "繁體中文（台灣）"},
  };
  for (const auto& c : cases) {
    QTranslator translator;
    const QString path = QString(":/%1.qm").arg(c.first);
    ASSERT_TRUE(translator.load(path)) << c.first;
    EXPECT_FALSE(translator.isEmpty()) << c.first;
    EXPECT_EQ(translator.translate("Language", "English").toStdString(), c.second) << c.first;
  }
}

TEST(FrameLanguage, IsCnKeepsItsFirstAnswer) {
  ExpectChildOk(testsupport::RunInChild(
      {{"LANGUAGE", "zh_Hans_CN"}, {"LC_ALL", "zh_CN.UTF-8"}, {"CORVANE_QT_LANG_NAME", std::nullopt}}, [] {
    int argc = 1;
    char name[] = "CorvaneClient";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_TRUE(utils::IsCN());
    ::setenv("CORVANE_QT_LANG_NAME", "en", 1);
    EXPECT_EQ(utils::GetUiLang(), "en");
    EXPECT_TRUE(utils::IsCN());
  }));
}

// ---- single instance and the web-open listener ----

// A private runtime folder per case; the body runs with a SingleApplication.
void WithApplication(const std::function<void(utils::SingleApplication&, const std::string& folder)>& body) {
  testsupport::TempDir dir("single");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  ExpectChildOk(testsupport::RunInChild({{"XDG_RUNTIME_DIR", dir.path()}}, [&] {
    int argc = 1;
    char name[] = "CorvaneClient";
    char* argv[] = {name, nullptr};
    utils::SingleApplication app(argc, argv, true);
    ASSERT_EQ(utils::SingleApplication::InstanceFolder().toStdString(), dir.path());
    body(app, dir.path());
  }));
}

size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST(FrameWebOpen, ThreadCountIsTheHardwareCountAsSixteenBitsAtLeastTwo) {
  const std::pair<unsigned, uint16_t> cases[] = {{0, 2}, {1, 2}, {2, 2}, {8, 8}, {65537, 2}, {65544, 8}};
  for (const auto& c : cases) EXPECT_EQ(utils::WebOpenThreadCount(c.first), c.second) << c.first;
}

TEST(FrameWebOpen, StartTwiceStartsOneStopWithoutOneDoesNothing) {
  WithApplication([](utils::SingleApplication& app, const std::string&) {
    app.StopWebOpenListen();
    EXPECT_EQ(LogCount("join begin"), 0u);

    app.SetWebOpenPort(0);
    app.StartWebOpenListen();
    ASSERT_TRUE(testsupport::WaitFor([&] { return app.WebOpenPort() != 0; }));
    const uint16_t port = app.WebOpenPort();
    app.StartWebOpenListen();
    EXPECT_EQ(app.WebOpenPort(), port);
    EXPECT_EQ(LogCount("web app open run start"), 1u);
    EXPECT_EQ(frametest::Get(port, "/web_open").find(GetClientVersion().toStdString()) != std::string::npos, true);

    app.StopWebOpenListen();
    EXPECT_EQ(LogCount("join begin"), 1u);
    EXPECT_EQ(LogCount("join end"), 1u);
    EXPECT_EQ(frametest::ConnectTo(port), -1);
    app.StopWebOpenListen();
    EXPECT_EQ(LogCount("join begin"), 1u);

    // A fresh listener after a stop.
    app.StartWebOpenListen();
    ASSERT_TRUE(testsupport::WaitFor([&] { return app.WebOpenPort() != 0; }));
    EXPECT_EQ(LogCount("web app open run start"), 2u);
  });
}

TEST(FrameWebOpen, ServerThreadsFollowTheHardwareCount) {
  WithApplication([](utils::SingleApplication& app, const std::string&) {
    const std::pair<unsigned, uint16_t> cases[] = {{0, 2}, {1, 2}, {8, 8}};
    app.SetWebOpenPort(0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.first);
      app.SetHardwareThreads(c.first);
      app.StartWebOpenListen();
      ASSERT_TRUE(testsupport::WaitFor([&] { return app.WebOpenPort() != 0; }));
      EXPECT_EQ(app.WebOpenThreads(), c.second);
      app.StopWebOpenListen();
    }
  });
}

TEST(FrameWebOpen, ListensOnLoopbackOnly) {
  WithApplication([](utils::SingleApplication& app, const std::string&) {
    app.SetWebOpenPort(0);
    app.StartWebOpenListen();
    ASSERT_TRUE(testsupport::WaitFor([&] { return app.WebOpenPort() != 0; }));
    EXPECT_EQ(app.WebOpenAddress(), "127.0.0.1");
    EXPECT_EQ(frametest::ConnectTo(app.WebOpenPort(), "127.0.0.2"), -1);
  });
}

TEST(FrameSingleInstance, OwnFolderServerAndNoLockFile) {
  WithApplication([](utils::SingleApplication& app, const std::string& folder) {
    EXPECT_TRUE(std::filesystem::exists(folder + "/CorvaneClient"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/CorvaneClient.lock"));
    // The running server answers a connect.
    EXPECT_TRUE(app.ServerExist());
  });
}

TEST(FrameSingleInstance, BytesOnTheSocketAreReadAndDropped) {
  WithApplication([](utils::SingleApplication& app, const std::string& folder) {
    std::atomic<bool> done{false};
    std::atomic<bool> sent{false};
    std::thread writer([&] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      const std::string path = folder + "/CorvaneClient";
      std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        // Far more than the socket buffers hold: only a reader lets it through.
        sent = frametest::SendAll(fd, std::string(4 * 1024 * 1024, '\xff'));
      }
      ::close(fd);
      done = true;
    });
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
          QCoreApplication::processEvents();
          return done.load();
        },
        std::chrono::seconds(30)));
    writer.join();
    EXPECT_TRUE(sent);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(app.ServerExist());
  });
}

}  // namespace
