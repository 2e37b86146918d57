// The login session model: its signals, and the restore from the settings'
// tokens when the settings file could not be rewritten at start.
#include <QSignalSpy>
#include <atomic>
#include <ctime>
#include <thread>

#include "app_test_support.h"
#include "config/setting.h"
#include "data_center/link_session_data.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "utils/host_identity.h"

namespace {

using apptest::FileBytes;
using apptest::InFreshDataFolder;
using apptest::IniPath;

constexpr char kMachineId[] = "4c4c4544-0042-3510-8052-b2c04f4e3332";
constexpr char kHostName[] = "kv-test-host";

void FakeHost() {
  utils::SetHostQueries({[] { return QString(kHostName); }, [] { return QByteArray(kMachineId); }});
}

TEST(LinkSessionTest, Signals) {
  InFreshDataFolder([](const std::string& folder) {
    FakeHost();
    LinkSessionData data;
    EXPECT_EQ(data.GetLoginStatus(), kLoggedOut);
    QSignalSpy status(&data, &LinkSessionData::LoginStatusChanged);
    data.SetLoginStatus(kLoggedOut);
    data.SetLoginStatus(kAuthenticated);
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status[0][0].value<LoginStatus>(), kLoggedOut);
    EXPECT_EQ(status[0][1].value<LoginStatus>(), kLoggedOut);
    EXPECT_EQ(status[1][0].value<LoginStatus>(), kAuthenticated);
    EXPECT_EQ(status[1][1].value<LoginStatus>(), kLoggedOut);

    QSignalSpy offline(&data, &LinkSessionData::LinkOffline);
    data.SetOffline(true);
    data.SetOffline(true);
    data.SetOffline(false);
    ASSERT_EQ(offline.count(), 2);
    EXPECT_TRUE(offline[0][0].toBool());
    EXPECT_FALSE(offline[1][0].toBool());

    const QByteArray file = FileBytes(IniPath(folder));
    QSignalSpy user(&data, &LinkSessionData::UserInfoChanged);
    QSignalSpy teams(&data, &LinkSessionData::TeamsInfoChanged);
    QSignalSpy team(&data, &LinkSessionData::CurrentTeamChanged);
    QSignalSpy icon(&data, &LinkSessionData::CacheFaceIconChanged);
    auto token = std::make_shared<LinkSessionToken>(LinkSessionToken{"access", "refresh", 4102444800});
    data.SetToken(token);
    EXPECT_EQ(data.GetToken(), token);
    EXPECT_EQ(FileBytes(IniPath(folder)), file);
    EXPECT_EQ(status.count() + offline.count() + user.count() + teams.count() + team.count() + icon.count(), 4);

    data.SetUserInfo(std::make_shared<LinkSessionUser>());
    data.SetTeamsInfo({std::make_shared<LinkSessionTeam>()});
    data.SetCurrentTeam("identity-1");
    data.SetWxSessionId("wx");
    EXPECT_EQ(user.count(), 1);
    EXPECT_EQ(teams.count(), 1);
    EXPECT_EQ(team.count(), 1);
    EXPECT_EQ(data.GetCurrentTeam(), "identity-1");
    EXPECT_EQ(data.GetWxSessionId(), "wx");
    EXPECT_EQ(data.GetTeamsInfo().size(), 1u);
  });
}

struct Saved {
  const char* name;
  std::string password;
  int type;
  long long expiry_from_now;
  QByteArray access;  // empty: encrypt "access-token"
  LoginStatus status;
};

// Writes the tokens as the account requests save them, then makes the folder
// read-only so that the next start cannot clear them.
void RestoreCase(const Saved& c) {
  SCOPED_TRACE(c.name);
  testsupport::TempDir dir("corvane-data");
  const std::string folder = dir.path();
  const long long expiry = static_cast<long long>(std::time(nullptr)) + c.expiry_from_now;
  auto save = testsupport::RunInChild({{"XDG_DATA_HOME", folder}}, [&] {
    Setting* s = Setting::GetInstance();
    s->SetValueInternal(Setting::kLinkToken,
                        c.access.isEmpty() ? EncryptString("access-token", c.password) : c.access);
    s->SetValueInternal(Setting::kLinkRefreshToken, EncryptString("refresh-token", c.password));
    s->SetValueInternal(Setting::kTokenEncodePasswordType, c.type);
    s->SetValueInternal(Setting::kLinkTokenExpirationTime, expiry);
  });
  ASSERT_TRUE(save.Ok()) << save.out << save.err;
  auto r = testsupport::RunInNamespaces({{"XDG_DATA_HOME", folder}}, [&] {
    const std::string reason = testsupport::RemountReadOnly(folder);
    ASSERT_TRUE(reason.empty()) << reason;
    FakeHost();
    LinkSessionData data;
    EXPECT_EQ(data.GetLoginStatus(), c.status);
    const bool in = c.status == kLoggedIn;
    EXPECT_EQ(testsupport::GrepOwnLog(in ? "login init is true" : "login init is false").size(), 1u);
    if (in) {
      auto token = data.GetToken();
      ASSERT_TRUE(token);
      EXPECT_EQ(token->access_token, "access-token");
      EXPECT_EQ(token->refresh_token, "refresh-token");
      EXPECT_EQ(token->expiry, expiry);
    } else {
      EXPECT_FALSE(data.GetToken());
    }
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(LinkSessionTest, RestoreFromReadOnlyFolder) {
  const Saved cases[] = {
      {"machine id, type 1", kMachineId, 1, 3600, {}, kLoggedIn},
      {"host name, type 0", kHostName, 0, 3600, {}, kLoggedIn},
      {"expiry now", kMachineId, 1, 0, {}, kLoggedOut},
      {"expiry past", kMachineId, 1, -10, {}, kLoggedOut},
      {"15-byte access token", kMachineId, 1, 3600, QByteArray(15, 'q'), kLoggedOut},
  };
  for (const auto& c : cases) RestoreCase(c);
}

TEST(LinkSessionTest, WritableFolderStartsLoggedOut) {
  InFreshDataFolder([](const std::string&) {
    FakeHost();
    Setting* s = Setting::GetInstance();
    s->SetValueInternal(Setting::kLinkToken, EncryptString("access-token", kMachineId));
    s->SetValueInternal(Setting::kLinkRefreshToken, EncryptString("refresh-token", kMachineId));
    s->SetValueInternal(Setting::kTokenEncodePasswordType, 1);
    s->SetValueInternal(Setting::kLinkTokenExpirationTime, static_cast<long long>(std::time(nullptr)) + 3600);
    // The next start empties the tokens before the model reads them.
    s->Load();
    LinkSessionData data;
    EXPECT_EQ(data.GetLoginStatus(), kLoggedOut);
    EXPECT_EQ(testsupport::GrepOwnLog("login init is false").size(), 1u);
  });
}

// Account replies replace the records while a window reads them (run under
// ThreadSanitizer too).
TEST(LinkSessionTest, ReplacingWhileReading) {
  InFreshDataFolder([](const std::string&) {
    FakeHost();
    LinkSessionData data;
    std::atomic<bool> done{false};
    std::thread writer([&] {
      for (int i = 0; i < 2000; ++i) {
        data.SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"a" + std::to_string(i), "r", i}));
        auto user = std::make_shared<LinkSessionUser>();
        user->user_id = std::to_string(i);
        data.SetUserInfo(user);
        data.SetTeamsInfo({std::make_shared<LinkSessionTeam>(), std::make_shared<LinkSessionTeam>()});
        data.SetCurrentTeam(std::to_string(i));
      }
      done.store(true);
    });
    size_t reads = 0;
    // At least one read sees a written record, however the threads are scheduled.
    while (!done.load() || reads == 0) {
      auto token = data.GetToken();
      auto user = data.GetUserInfo();
      auto teams = data.GetTeamsInfo();
      const std::string team = data.GetCurrentTeam();
      if (token) reads += token->access_token.size();
      if (user) reads += user->user_id.size();
      reads += teams.size() + team.size();
    }
    writer.join();
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(data.GetToken()->access_token, "a1999");
  });
}

}  // namespace
