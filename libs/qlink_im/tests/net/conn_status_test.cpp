// The module's handling of the client core's connection status against the
// test IM server, dropped with Stop and brought back with Start on the same
// port: a bound login renewed, a loss while not bound, a user the
// application bound through the client core, and one whose uid would leave
// the store's directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "im/src/im.h"
#include "im_sync_fixture.h"
#include "im_hooks.h"

namespace {

using imtest::ImLogCapture;
using imtest::Logouts;
using ms::im::Im;

size_t CountLines(int level, const std::string& prefix) {
  size_t n = 0;
  for (const auto& l : imtest::Lines())
    if (l.level == level && l.text.rfind(prefix, 0) == 0) ++n;
  return n;
}

bool WaitLines(int level, const std::string& prefix, size_t n = 1) {
  return testsupport::WaitFor([&] { return CountLines(level, prefix) >= n; }, std::chrono::seconds(30));
}

// Every regular file under dir, recursively.
std::vector<std::string> FilesUnder(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(e.path().string());
  return out;
}

bool HasStoreOf(const std::string& dir, const std::string& uid) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.find(uid) != std::string::npos && name.size() > 9 &&
        name.compare(name.size() - 9, 9, "_imsdk.db") == 0)
      return true;
  }
  return false;
}

// A module login of "u1" on a core connected without a user.
class QlinkImStatus : public imtest::ImSyncFixture {
 protected:
  std::vector<qlink::Bind> BindsSeen() {
    std::vector<qlink::Bind> out;
    for (const auto& r : server_.qlink().received(qlink::BIND))
      if (const auto* b = r.as<qlink::Bind>()) out.push_back(*b);
    return out;
  }
};

TEST_F(QlinkImStatus, BoundLoginIsRenewedAcrossADrop) {
  ms::im::SetLoginStatusCallback(&imtest::OnLogin);
  LoginWith(1, ms::im::MODE_DEFAULT);
  ASSERT_TRUE(ms::im::GetIsBind());
  const size_t pullsBefore = server_.DataRequests("syncMsg").size();

  server_.Stop();
  ASSERT_TRUE(testsupport::WaitFor([] { return !Logouts().empty(); }, std::chrono::seconds(30)));
  EXPECT_LT(Logouts()[0], 0);
  EXPECT_EQ(Logouts().size(), 1u);
  EXPECT_FALSE(ms::im::GetIsBind());
  EXPECT_EQ(Im::instance().status(), Im::STATUS_LOGGING_IN);
  EXPECT_EQ(Im::instance().getUid(), "u1");

  ASSERT_NE(server_.Start(), 0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return BindsSeen().size() >= 2 && imtest::Logins().size() >= 2; },
                                   std::chrono::seconds(30)));
  const auto binds = BindsSeen();
  ASSERT_EQ(binds.size(), 2u);
  EXPECT_EQ(binds[1].uid, "u1");
  EXPECT_EQ(binds[1].token, binds[0].token);
  EXPECT_EQ(binds[1].auth, binds[0].auth);
  EXPECT_EQ(binds[1].token, "tok");
  EXPECT_EQ(binds[1].auth, "auth");
  EXPECT_EQ(imtest::Logins(), (std::vector<int>{0, 0}));
  EXPECT_TRUE(ms::im::GetIsBind());
  EXPECT_TRUE(testsupport::WaitFor([&] { return server_.DataRequests("syncMsg").size() > pullsBefore; },
                                   std::chrono::seconds(30)));
  EXPECT_EQ(Logouts().size(), 1u);
}

TEST_F(QlinkImStatus, WithoutLogoutCallbackTheLoginStillGoesBackToLoggingIn) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  ms::im::SetLogoutStatusCallback(nullptr);
  server_.Stop();
  ASSERT_TRUE(WaitLines(nub::LOG_WARN, "not found im logout callback."));
  EXPECT_EQ(Im::instance().status(), Im::STATUS_LOGGING_IN);
  EXPECT_FALSE(ms::im::GetIsBind());
  EXPECT_TRUE(Logouts().empty());
}

TEST_F(QlinkImStatus, LossWhileNotBoundOnlyLogsAndEmptyUserOpensNothing) {
  ms::im::SetIMFeatureAndMode(1, ms::im::MODE_DEFAULT);
  ms::im::InitIM();
  const size_t requests = server_.Requests().size();
  server_.Stop();
  ASSERT_TRUE(WaitLines(nub::LOG_INFO, "[im] conn status code:-"));
  ASSERT_NE(server_.Start(), 0);
  ASSERT_TRUE(WaitLines(nub::LOG_INFO, "im module status:0 uid:Empty"));
  ASSERT_TRUE(testsupport::WaitFor([] { return ms::isOnline(); }, std::chrono::seconds(30)));
  Settle();
  EXPECT_TRUE(Logouts().empty());
  // Only the first line for each loss; the status 0 adds the second only.
  for (const auto& l : imtest::Lines()) {
    EXPECT_EQ(l.text.rfind("do init db.", 0), std::string::npos) << l.text;
    EXPECT_EQ(l.text.rfind("do loginTask.", 0), std::string::npos) << l.text;
  }
  EXPECT_EQ(CountLines(nub::LOG_INFO, "im module status:"), CountLines(nub::LOG_INFO, "[im] conn status code:0 "));
  EXPECT_EQ(server_.Requests().size(), requests + 1);  // the settle marker
}

// ---- a user bound by the application through the client core

class QlinkImCoreUser : public impeer::ImClientFixture {
 protected:
  QlinkImCoreUser() : impeer::ImClientFixture(false) {}

  void SetUp() override {
    impeer::ImClientFixture::SetUp();
    if (HasFatalFailure()) return;
    ms::im::SetLogoutStatusCallback(&imtest::OnLogout);
    impeer::DataReply silent;
    silent.answer = false;
    server_.SetDataReply("syncMsg", silent);
    ms::im::setRequestTimeoutMs(60000);
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : imtest::Lines()) std::cerr << "IM " << l.level << " " << l.text << "\n";
    impeer::ImClientFixture::TearDown();
  }
  size_t Pulls() { return server_.DataRequests("syncMsg").size(); }

  ImLogCapture log_;
  testsupport::TempDir dir_{"imstatus"};
};

TEST_F(QlinkImCoreUser, StatusOpensTheUsersStoreAndPullsOncePerUser) {
  const std::string db = dir_.path() + "/";
  ms::im::SetDbPath(db);
  ms::im::SetIMFeatureAndMode(1, ms::im::MODE_LOCAL);
  ms::im::InitIM();
  startUid_ = "u1";
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitLines(nub::LOG_INFO, "do init db. im status:0 uid:u1"));
  ASSERT_TRUE(testsupport::WaitFor([&] { return Pulls() == 1; }, std::chrono::seconds(30)));
  EXPECT_TRUE(HasStoreOf(db, "u1"));

  // The same client-core user again: nothing more.
  server_.Stop();
  ASSERT_NE(server_.Start(), 0);
  ASSERT_TRUE(WaitLines(nub::LOG_INFO, "im module status:0 uid:u1", 2));
  EXPECT_EQ(CountLines(nub::LOG_INFO, "do init db."), 1u);
  EXPECT_EQ(Pulls(), 1u);

  // Another user: its own store and pulls.
  ASSERT_EQ(ms::stop(), 0);
  ASSERT_EQ(ms::start(gateway_.Url(), "im-c1", "u2", "im-user-token", ""), 0);
  ASSERT_TRUE(WaitLines(nub::LOG_INFO, "do init db. im status:0 uid:u2"));
  ASSERT_TRUE(testsupport::WaitFor([&] { return Pulls() == 2; }, std::chrono::seconds(30)));
  EXPECT_TRUE(HasStoreOf(db, "u2"));
  EXPECT_EQ(CountLines(nub::LOG_INFO, "do init db."), 2u);
  EXPECT_TRUE(imtest::Logouts().empty());
}

TEST_F(QlinkImCoreUser, UidLeavingTheDirectoryOpensNoStoreAndPullsNothing) {
  // The store's directory lies two levels down, so "../" stays inside
  // the case's own directory, where every file is counted.
  const std::string db = dir_.path() + "/a/b/";
  std::filesystem::create_directories(db);
  ms::im::SetDbPath(db);
  ms::im::SetIMFeatureAndMode(1, ms::im::MODE_LOCAL);
  ms::im::InitIM();
  startUid_ = "../u1";
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitLines(nub::LOG_ERROR, "refuse uid of the client core."));
  ASSERT_TRUE(WaitLines(nub::LOG_INFO, "im module status:0 uid:../u1"));
  EXPECT_TRUE(FilesUnder(dir_.path()).empty());
  EXPECT_EQ(Pulls(), 0u);
  EXPECT_EQ(CountLines(nub::LOG_INFO, "do init db."), 0u);
}

// ---- logins and logouts while the connection comes and goes

TEST_F(QlinkImStatus, LoginLogoutRoundsWhileTheServerStopsAndStarts) {
  ms::im::SetLoginStatusCallback(&imtest::OnLogin);
  ms::im::SetIMFeatureAndMode(1, ms::im::MODE_DEFAULT);
  ms::im::InitIM();
  ms::im::setRequestTimeoutMs(2000);
  Im::instance().setBindTimeoutMs(2000);
  server_.Withhold("syncMsg");
  bool stopped = false;
  for (int round = 0; round < 50; ++round) {
    if (round == 5 || round == 20 || round == 35) {
      server_.Stop();
      stopped = true;
    }
    if (round == 12 || round == 27 || round == 42) {
      ASSERT_NE(server_.Start(), 0);
      stopped = false;
      // Back online, so the next rounds bind while the status handling runs.
      ASSERT_TRUE(testsupport::WaitFor([] { return ms::isOnline(); }, std::chrono::seconds(30)));
    }
    const int login = ms::im::Login("u1", "tok", "auth");
    EXPECT_TRUE(login == 0 || login < 0) << login;
    ms::im::Logout();
  }
  ASSERT_FALSE(stopped);
  ASSERT_TRUE(testsupport::WaitFor([] { return ms::isOnline(); }, std::chrono::seconds(30)));
  // The handler may still be binding a login of the last rounds; once it
  // is settled a fresh login binds.
  ASSERT_TRUE(testsupport::WaitFor(
      [] {
        if (Im::instance().status() != Im::STATUS_IDLE) ms::im::Logout();
        return Im::instance().status() == Im::STATUS_IDLE;
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(ms::im::Login("u1", "tok", "auth"), 0);
  EXPECT_TRUE(ms::im::GetIsBind());
  EXPECT_EQ(ms::im::Logout(), 0);
  EXPECT_EQ(Im::instance().status(), Im::STATUS_IDLE);
  EXPECT_EQ(Im::instance().getUid(), "");
  // Three drops, each seen by the module, and a connection after each.
  EXPECT_GE(server_.qlink().connections().size(), 4u);
  EXPECT_GE(CountLines(nub::LOG_INFO, "[im] conn status code:-"), 3u);
  EXPECT_GE(CountLines(nub::LOG_INFO, "[im] conn status code:0 "), 3u);
  EXPECT_GE(server_.qlink().received(qlink::BIND).size(), 10u);
}

}  // namespace
