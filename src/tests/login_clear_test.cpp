// Clearing the local login from a request thread, and the login cache files.
#include <QSettings>
#include <QSignalSpy>
#include <atomic>

#include "app_test_support.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "request_test_support.h"
#include "testsupport/log_file.h"
#include "utils/thread_pool/thread_pool.h"

namespace {

using apptest::FileBytes;
using apptest::InFreshDataFolder;
using apptest::IniPath;

TEST(LogoutTest, ClearLoginInfoFromAPoolWorker) {
  InFreshDataFolder([](const std::string& folder) {
    apptest::LogIn();
    LoginCache::WriteUserInfoToCache("{\"user\":1}");
    LoginCache::WriteUserTeamsToCache("{\"teams\":1}");
    LinkSessionData* session = DataCenter::GetLinkSessionData();
    QSignalSpy status(session, &LinkSessionData::LoginStatusChanged);
    utils::ThreadPool pool(0, 1);
    std::atomic<bool> done{false};
    auto cleared = pool.enqueue([&] {
      LogoutDialog::ClearLoginInfo();
      done = true;
    });
    // The main thread keeps reading the model meanwhile.
    while (!done.load()) {
      (void)session->GetToken();
      (void)session->GetUserInfo();
      (void)session->GetLoginStatus();
      (void)session->GetTeamsInfo();
    }
    cleared.get();

    QSettings file(QString::fromStdString(IniPath(folder)), QSettings::IniFormat);
    EXPECT_TRUE(file.value("LinkToken").toByteArray().isEmpty());
    EXPECT_TRUE(file.value("LinkRefreshToken").toByteArray().isEmpty());
    EXPECT_EQ(file.value("LinkTokenExpirationTime").toLongLong(), apptest::kLoginExpiry);
    EXPECT_EQ(session->GetToken(), nullptr);
    EXPECT_EQ(session->GetUserInfo(), nullptr);
    EXPECT_EQ(session->GetLoginStatus(), kLoggedOut);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status[0][0].value<LoginStatus>(), kLoggedOut);
    EXPECT_EQ(status[0][1].value<LoginStatus>(), kLoggedIn);
    // The user's organisations and cached records go with the login.
    EXPECT_TRUE(session->GetTeamsInfo().empty());
    EXPECT_EQ(session->GetCurrentTeam(), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/user_info.json")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/user_teams.json")));
  });
}

TEST(LoginCacheTest, FilesHoldTheTextAsGiven) {
  InFreshDataFolder([](const std::string& folder) {
    struct File {
      void (*write)(const std::string&);
      std::string name;
    };
    const File files[] = {{&LoginCache::WriteUserInfoToCache, "user_info.json"},
                          {&LoginCache::WriteUserTeamsToCache, "user_teams.json"}};
    const std::string first = std::string("{\"name\":\"\xc3\xa9\",\"raw\":\"\x01\xff\"}\n") + '\0' + "tail";
    for (const auto& f : files) {
      const std::string path = folder + "/" + f.name;
      f.write(first);
      EXPECT_EQ(FileBytes(path).toStdString(), first) << f.name;
      f.write("[]");
      EXPECT_EQ(FileBytes(path).toStdString(), "[]") << f.name;
      f.write("");
      EXPECT_TRUE(QFile::exists(QString::fromStdString(path))) << f.name;
      EXPECT_EQ(FileBytes(path).size(), 0) << f.name;
    }
    EXPECT_TRUE(testsupport::GrepOwnLog("write cache file").empty());
  });
}

TEST(LoginCacheTest, UnwritableFolderIsLoggedOnce) {
  testsupport::TempDir dir;
  const std::string blocked = dir.path() + "/data";
  {
    QFile f(QString::fromStdString(blocked));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const auto r = testsupport::RunInChild({{"XDG_DATA_HOME", blocked}}, [] {
    LoginCache::WriteUserInfoToCache("{}");
    EXPECT_EQ(testsupport::GrepOwnLog("write cache file").size(), 1u);
    LoginCache::WriteUserTeamsToCache("[]");
    EXPECT_EQ(testsupport::GrepOwnLog("write cache file").size(), 2u);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
  EXPECT_EQ(apptest::FileBytes(blocked).size(), 0);
}

}  // namespace
