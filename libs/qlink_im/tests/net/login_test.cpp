// Module set-up, login and logout against the test IM server through the
// client core: registration, binding and unbinding, refused logins, the
// store a login opens, feature and mode, callback slots and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../unit/im_log_capture.h"
#include "base/app/src/app.h"
#include "im/src/im.h"
#include "qlink_im/im_api.h"
#include "im/src/im_handler.h"
#include "im/src/im_sync_handle.h"
#include "im_peer/im_client_fixture.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

using ms::im::Im;

std::mutex g_mutex;
std::vector<int> g_login;
std::vector<int> g_logout;
std::vector<std::string> g_default_topics;

// Set: a successful login's callback logs out again.
std::atomic<bool> g_logoutOnLogin{false};

void OnLogin(int code) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_login.push_back(code);
  }
  if (code == 0 && g_logoutOnLogin.exchange(false)) ms::im::Logout();
}

void OnLogout(int code) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_logout.push_back(code);
}

std::vector<int> LoginCodes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_login;
}

std::vector<int> LogoutCodes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_logout;
}

void OnDefault(const std::string&, const ms::Context& ctx) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_default_topics.push_back(ctx.topic);
}

std::vector<std::string> DefaultTopics() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_default_topics;
}

// Files in dir whose names end "_imsdk.db".
std::vector<std::string> StoreFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 9 && name.compare(name.size() - 9, 9, "_imsdk.db") == 0) out.push_back(name);
  }
  return out;
}

bool HasLine(int level, const std::string& text) {
  for (const auto& l : imtest::Lines())
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Online; the core connects without a user, so only the module binds.
class QlinkImLogin : public impeer::ImClientFixture {
 protected:
  explicit QlinkImLogin(bool start = true) : impeer::ImClientFixture(start) { startUid_ = ""; }

  void SetUp() override {
    ms::im::SetLoginStatusCallback(&OnLogin);
    ms::im::SetLogoutStatusCallback(&OnLogout);
    impeer::ImClientFixture::SetUp();
  }

  std::vector<qlink::Bind> Binds() {
    std::vector<qlink::Bind> out;
    for (const auto& r : server_.qlink().received(qlink::BIND))
      if (const auto* b = r.as<qlink::Bind>()) out.push_back(*b);
    return out;
  }

  imtest::ImLogCapture log_;
};

// The core is initialised but never started.
class QlinkImOffline : public QlinkImLogin {
 protected:
  QlinkImOffline() : QlinkImLogin(false) {}
};

TEST_F(QlinkImLogin, LoginBeforeInitIsRefused) {
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), -201);
  EXPECT_EQ(LoginCodes(), std::vector<int>{-201});
  EXPECT_TRUE(HasLine(nub::LOG_WARN, "module no init. please call ms::im::init() init first."));
  EXPECT_TRUE(Binds().empty());
  EXPECT_FALSE(ms::im::GetIsBind());
}

TEST_F(QlinkImLogin, InitRegistersTheModule) {
  ms::setDefaultDataCallback(&OnDefault);
  ms::im::InitIM();
  ms::im::InitIM();  // a second one does no harm
  EXPECT_EQ(ms::App::instance().versions()[2], "fix-macos/3.4.3.611-5160a6d");
  // The module's receivers hold both topics.
  EXPECT_FALSE(ms::setRecvCallback("im/data", &OnDefault, 2));
  EXPECT_FALSE(ms::setRecvCallback("im/cmd", &OnDefault, 2));
  ASSERT_TRUE(server_.Push("im/data", R"({"method":"none","data":{}})"));
  ASSERT_TRUE(server_.Push("im/cmd", "x"));
  ASSERT_TRUE(server_.Push("rtc/data", "marker"));
  // Pushes reach the default callback in order: the marker comes last.
  ASSERT_TRUE(testsupport::WaitFor([] { return !DefaultTopics().empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(DefaultTopics(), std::vector<std::string>{"rtc/data"});
  // And the module still logs in.
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
}

TEST_F(QlinkImLogin, LoginBindsOnline) {
  ms::im::InitIM();
  EXPECT_FALSE(ms::im::GetIsBind());
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
  EXPECT_EQ(LoginCodes(), std::vector<int>{0});
  EXPECT_TRUE(ms::im::GetIsBind());
  EXPECT_EQ(Im::instance().getUid(), "u1");
  const auto binds = Binds();
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].uid, "u1");
  EXPECT_EQ(binds[0].token, "t1");
  EXPECT_EQ(binds[0].auth, "a1");
  EXPECT_TRUE(HasLine(nub::LOG_INFO, "start pull message. sdk mode:1"));
}

TEST_F(QlinkImLogin, BadUidIsRefused) {
  ms::im::InitIM();
  EXPECT_EQ(ms::im::Login("a b", "t1", "a1"), -17);
  EXPECT_EQ(LoginCodes(), std::vector<int>{-17});
  EXPECT_TRUE(HasLine(nub::LOG_ERROR, "uid format error: a b"));
  EXPECT_TRUE(Binds().empty());
}

TEST_F(QlinkImLogin, RefusedBindEndsTheLoginAndALaterOneStartsAfresh) {
  ms::im::InitIM();
  qlinkpeer::Answer refuse;
  refuse.code = 3;
  refuse.msg = "no";
  server_.qlink().SetAnswer(qlink::BIND, refuse);
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), 3);
  EXPECT_EQ(LoginCodes(), std::vector<int>{3});
  EXPECT_EQ(Im::instance().status(), Im::STATUS_IDLE);
  EXPECT_FALSE(ms::im::GetIsBind());
  server_.qlink().SetAnswer(qlink::BIND, qlinkpeer::Answer());
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
  EXPECT_EQ(LoginCodes(), (std::vector<int>{3, 0}));
  EXPECT_TRUE(ms::im::GetIsBind());
  EXPECT_EQ(Binds().size(), 2u);
}

TEST_F(QlinkImLogin, SecondLoginWhileBoundIsRefused) {
  ms::im::InitIM();
  ASSERT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
  EXPECT_EQ(ms::im::Login("u2", "t2", "a2"), -202);
  EXPECT_EQ(LoginCodes(), (std::vector<int>{0, -202}));
  EXPECT_TRUE(HasLine(nub::LOG_WARN, "already set login data, please logout to clean data first."));
  EXPECT_EQ(Im::instance().getUid(), "u1");
  EXPECT_EQ(Binds().size(), 1u);
}

TEST_F(QlinkImLogin, MixedLoginWayIsRefused) {
  ms::im::InitIM();
  ASSERT_EQ(ms::bind("app-user", "app-token", "app-auth", 5000), 0);
  EXPECT_TRUE(ms::im::GetIsBind());  // the application's user counts
  EXPECT_EQ(Im::instance().getUid(), "app-user");
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), -201);
  EXPECT_EQ(LoginCodes(), std::vector<int>{-201});
  EXPECT_TRUE(HasLine(nub::LOG_WARN, "no allow use mixed login Way."));
  EXPECT_TRUE(ms::im::GetIsBind());
  EXPECT_EQ(Binds().size(), 1u);
  // Not the module's login: nothing to log out.
  EXPECT_EQ(ms::im::Logout(), -203);
}

TEST_F(QlinkImOffline, LoginWithoutConnection) {
  ms::im::InitIM();
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), -200);
  EXPECT_FALSE(ms::im::GetIsBind());
  EXPECT_EQ(Im::instance().status(), Im::STATUS_LOGGING_IN);
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), -200);
  EXPECT_EQ(LoginCodes(), (std::vector<int>{-200, -200}));
  EXPECT_FALSE(ms::im::GetIsBind());
  EXPECT_TRUE(server_.qlink().received().empty());
}

// A different user while logging in replaces the stored one with its own
// credentials; the later bind carries the new user only.
TEST_F(QlinkImOffline, NewUserWhileLoggingInReplacesTheOld) {
  testsupport::TempDir dir("imlogin");
  ms::im::SetDbPath(dir.path() + "/");
  ms::im::SetIMFeatureAndMode(1, 2);
  ms::im::InitIM();
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), -200);
  EXPECT_EQ(ms::im::Login("u2", "t2", "a2"), -200);
  EXPECT_EQ(Im::instance().getUid(), "u2");
  bool u2Store = false;
  for (const auto& f : StoreFiles(dir.path())) u2Store = u2Store || f.rfind("u2_", 0) == 0;
  EXPECT_TRUE(u2Store);
  EXPECT_TRUE(HasLine(nub::LOG_INFO, "old login data: uidu1"));
  // Once online, the status handling binds, and the bind carries u2.
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(testsupport::WaitFor([] { return ms::im::GetIsBind() && LoginCodes().size() == 3; },
                                   std::chrono::seconds(20)));
  const auto binds = Binds();
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].uid, "u2");
  EXPECT_EQ(binds[0].token, "t2");
  EXPECT_EQ(binds[0].auth, "a2");
  EXPECT_TRUE(ms::im::GetIsBind());
  EXPECT_EQ(LoginCodes(), (std::vector<int>{-200, -200, 0}));
}

TEST_F(QlinkImLogin, LogoutUnbinds) {
  ms::im::InitIM();
  ASSERT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
  EXPECT_EQ(ms::im::Logout(), 0);
  EXPECT_EQ(LogoutCodes(), std::vector<int>{0});
  EXPECT_FALSE(ms::im::GetIsBind());
  EXPECT_EQ(Im::instance().getUid(), "");
  const auto unbinds = server_.qlink().received(qlink::UNBIND);
  ASSERT_EQ(unbinds.size(), 1u);
  ASSERT_NE(unbinds[0].as<qlink::Unbind>(), nullptr);
  EXPECT_EQ(unbinds[0].as<qlink::Unbind>()->uid, "u1");
  // Logged out: a new login binds again.
  EXPECT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
}

TEST_F(QlinkImLogin, LogoutWithoutModuleLogin) {
  EXPECT_EQ(ms::im::Logout(), -201);  // before InitIM
  ms::im::InitIM();
  EXPECT_EQ(ms::im::Logout(), -203);
  EXPECT_TRUE(
      HasLine(nub::LOG_WARN, "im no login, if you login by base module, please call base function to logout."));
  EXPECT_TRUE(LogoutCodes().empty());
  EXPECT_TRUE(server_.qlink().received(qlink::UNBIND).empty());
}

TEST_F(QlinkImLogin, LocalModeLoginOpensTheUsersStore) {
  testsupport::TempDir dir("imlogin");
  ms::im::SetDbPath(dir.path() + "/");
  ms::im::SetIMFeatureAndMode(1, 2);
  ms::im::InitIM();
  ASSERT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
  // u1 and im-app: the sum of their bytes names the file.
  int n = 0;
  for (char c : std::string("u1im-app")) n += c;
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/u1_" + std::to_string(n) + "_imsdk.db"));
  EXPECT_EQ(StoreFiles(dir.path()).size(), 1u);
  EXPECT_TRUE(HasLine(nub::LOG_INFO, "init db. ret:0"));
}

TEST_F(QlinkImLogin, DefaultModeLoginOpensNoStore) {
  testsupport::TempDir dir("imlogin");
  ms::im::SetDbPath(dir.path() + "/");
  ms::im::SetIMFeatureAndMode(1, 1);
  ms::im::InitIM();
  ASSERT_EQ(ms::im::Login("u1", "t1", "a1"), 0);
  EXPECT_TRUE(StoreFiles(dir.path()).empty());
}

TEST_F(QlinkImLogin, FeatureAndModeAreNormalised) {
  testsupport::TempDir dir("imlogin");
  struct Case {
    int feature, mode;
    bool withDir;
    int wantFeature, wantMode;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {2, 2, false, 3, 1, {"db path was not set. mode back to MODE_DEFAULT."}},
      {5, 0, true, 0, 1,
       {"unknown feature of param:5 SDK will not use singlechat and groupchat.",
        "unknown mode of param:0 SDK will run in default mode."}},
      {-1, 3, true, 0, 3, {"unknown feature of param:-1 SDK will not use singlechat and groupchat."}},
      {1, 3, true, 1, 3, {}},
  };
  auto& handle = ms::im::SyncHandle::instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.feature) + "," + std::to_string(c.mode));
    imtest::ClearLines();
    ms::im::SetDbPath(c.withDir ? dir.path() + "/" : "");
    ms::im::SetIMFeatureAndMode(c.feature, c.mode);
    EXPECT_EQ(handle.getFeature(), c.wantFeature);
    EXPECT_EQ(handle.getMode(), c.wantMode);
    std::vector<std::string> warnings;
    for (const auto& l : imtest::Lines())
      if (l.level == nub::LOG_WARN && l.text.rfind("dbPath change", 0) != 0) warnings.push_back(l.text);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_TRUE(HasLine(nub::LOG_INFO, "reset mode:" + std::to_string(c.wantMode) +
                                           " feature:" + std::to_string(c.wantFeature) + " handlePtr:"));
  }
}

std::vector<std::shared_ptr<ms::im::IMMessage>> g_msgs;

void OnMessage(std::shared_ptr<ms::im::IMMessage> msg, const ms::Context&) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_msgs.push_back(msg);
}

// Setters work before InitIM; one message callback fills all three slots.
TEST_F(QlinkImLogin, MessageCallbackFillsEveryMessageSlot) {
  auto& handler = ms::im::Handler::instance();
  ms::im::SetIMMessageCallback(&OnMessage);
  EXPECT_EQ(handler.singleDataCB.load(), &OnMessage);
  EXPECT_EQ(handler.groupDataCB.load(), &OnMessage);
  EXPECT_EQ(handler.roomDataCB.load(), &OnMessage);
  ms::im::IMMessage msg;
  msg.msg_id = 42;
  msg.msg_body = std::make_shared<ms::im::TextContent>();
  handler.doCallSingleDataCB(msg, ms::Context());
  handler.doCallRoomDataCB(msg, ms::Context());
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ASSERT_EQ(g_msgs.size(), 2u);
    EXPECT_NE(g_msgs[0].get(), g_msgs[1].get());       // a copy each
    EXPECT_EQ(g_msgs[0]->msg_body, g_msgs[1]->msg_body);  // one content
    EXPECT_EQ(g_msgs[0]->msg_id, 42u);
  }
  ms::im::SetIMMessageCallback(nullptr);
  EXPECT_EQ(handler.groupDataCB.load(), nullptr);
  handler.doCallSingleDataCB(msg, ms::Context());
  EXPECT_TRUE(HasLine(nub::LOG_WARN, "not found im single data callback."));
  std::lock_guard<std::mutex> lock(g_mutex);
  EXPECT_EQ(g_msgs.size(), 2u);
}

// The log callback gets the module's lines; no line holds a credential.
TEST_F(QlinkImLogin, LogCarriesNoCredentials) {
  ms::setLogCallback("IM", nullptr);
  ms::im::SetIMLogCallback(&imtest::Capture);
  imtest::ClearLines();
  ms::im::InitIM();
  const std::string token = "tok-secret-t1";
  const std::string auth = "auth-secret-a1";
  EXPECT_EQ(ms::im::Login("u1", token, auth), 0);
  // A second user while logging in logs the old and new users.
  ms::im::Logout();
  ms::stop();
  ASSERT_TRUE(testsupport::WaitFor([] { return !ms::isOnline(); }, std::chrono::seconds(20)));
  EXPECT_EQ(ms::im::Login("u1", token, auth), -200);
  EXPECT_EQ(ms::im::Login("u2", token + "2", auth + "2"), -200);
  bool loginLine = false;
  for (const auto& l : imtest::Lines()) {
    if (l.text.rfind("call Login. uid:", 0) == 0) loginLine = loginLine || l.text.find("u1") != std::string::npos;
    EXPECT_EQ(l.text.find("secret"), std::string::npos) << l.text;
  }
  EXPECT_TRUE(loginLine);
  EXPECT_TRUE(HasLine(nub::LOG_INFO, "new login data: uidu2"));
}

// ---- a login that changes while its bind runs

// How u1's login is ended or replaced.
enum class BindRaceChange {
  kLogoutDuringBind,       // Logout while u1's bind is held
  kSecondUserDuringBind,   // Login of u2 while u1's bind is held
  kLogoutInLoginCallback,  // Logout inside u1's login callback
};

struct BindRaceCase {
  const char* name;
  BindRaceChange change;
  uint8_t refused;  // the server's code for u1's bind, 0 to accept it
  int first;        // what u1's Login returns
  std::vector<std::string> unbinds;
  std::string boundAfter;  // the uid the client core holds at the end
};

// The case's name in GoogleTest's listing.

void PrintTo(const BindRaceCase& c, std::ostream* os) { *os << c.name; }

class QlinkImBindRace : public QlinkImLogin, public ::testing::WithParamInterface<BindRaceCase> {
 protected:
  void TearDown() override {
    g_logoutOnLogin = false;
    QlinkImLogin::TearDown();
  }
  std::vector<std::string> Unbinds() {
    std::vector<std::string> out;
    for (const auto& r : server_.qlink().received(qlink::UNBIND))
      if (const auto* u = r.as<qlink::Unbind>()) out.push_back(u->uid);
    return out;
  }
  size_t StartLines() {
    size_t n = 0;
    for (const auto& l : imtest::Lines())
      if (l.level == nub::LOG_INFO && l.text.rfind("start pull message.", 0) == 0) ++n;
    return n;
  }
  // The "im/data" PULLs the server read before a marker sent now on the
  // same connection: every pull the client has sent so far.
  size_t PullsSoFar() {
    const std::string marker = "bind-race-marker";
    EXPECT_EQ(ms::oneway("rtc/data", marker, "marker"), 0);
    const auto markerAt = [&](const std::vector<qlinkpeer::Received>& all) {
      for (size_t i = 0; i < all.size(); ++i) {
        const auto* push = all[i].as<qlink::Push>();
        if (push && push->traceId == marker) return i;
      }
      return all.size();
    };
    std::vector<qlinkpeer::Received> all;
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
          all = server_.qlink().received();
          return markerAt(all) < all.size();
        },
        std::chrono::seconds(20)));
    size_t pulls = 0;
    for (size_t i = 0; i < markerAt(all); ++i) {
      const auto* pull = all[i].as<qlink::Pull>();
      if (pull && pull->topic == "im/data") ++pulls;
    }
    return pulls;
  }
};

TEST_P(QlinkImBindRace, OnlyTheCurrentLoginStaysBoundAndPulls) {
  const BindRaceCase c = GetParam();
  const bool held = c.change != BindRaceChange::kLogoutInLoginCallback;
  const bool secondUser = c.change == BindRaceChange::kSecondUserDuringBind;
  ms::im::SetIMFeatureAndMode(1, ms::im::MODE_DEFAULT);
  ms::im::InitIM();
  if (held) {
    qlinkpeer::Answer heldAnswer;
    heldAnswer.mode = qlinkpeer::Answer::kHold;
    heldAnswer.code = c.refused;
    server_.qlink().SetAnswer(qlink::BIND, heldAnswer);
  } else {
    g_logoutOnLogin = true;
  }
  int first = 99;
  std::thread t1([&] { first = ms::im::Login("u1", "t1", "a1"); });
  int second = 99;
  std::thread t2;
  if (held) {
    ASSERT_TRUE(server_.qlink().WaitReceived(qlink::BIND, 1));
    if (secondUser) {
      t2 = std::thread([&] { second = ms::im::Login("u2", "t2", "a2"); });
      ASSERT_TRUE(testsupport::WaitFor([] { return Im::instance().getUid() == "u2"; }, std::chrono::seconds(20)));
    } else {
      EXPECT_EQ(ms::im::Logout(), 0);
    }
    // Binds from now on are answered at once; u1's held answer goes out now.
    server_.qlink().SetAnswer(qlink::BIND, qlinkpeer::Answer());
    ASSERT_TRUE(server_.qlink().ReleaseHeld());
  }
  t1.join();
  if (t2.joinable()) t2.join();

  EXPECT_EQ(first, c.first);
  std::vector<int> codes{c.first};
  if (secondUser) {
    EXPECT_EQ(second, 0);
    codes.push_back(0);
  }
  // Each login's callback runs on its own thread, outside the bind lock:
  // the two may come in either order.
  std::vector<int> called = LoginCodes();
  std::sort(called.begin(), called.end());
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(called, codes);
  EXPECT_EQ(LogoutCodes(), secondUser ? std::vector<int>{} : std::vector<int>{0});
  EXPECT_EQ(Unbinds(), c.unbinds);
  EXPECT_EQ(ms::getUid(), c.boundAfter);
  EXPECT_EQ(ms::isBind(), !c.boundAfter.empty());
  EXPECT_EQ(ms::im::GetIsBind(), !c.boundAfter.empty());
  EXPECT_EQ(Im::instance().getUid(), c.boundAfter);
  EXPECT_EQ(Im::instance().status(), secondUser ? Im::STATUS_BOUND : Im::STATUS_IDLE);
  // Pulls only for the login that holds the bind: none reach the server
  // for a user who logged out.
  EXPECT_EQ(StartLines(), secondUser ? 1u : 0u);
  const size_t pulls = PullsSoFar();
  if (secondUser) {
    EXPECT_GE(pulls, 1u);
  } else {
    EXPECT_EQ(pulls, 0u);
  }
  const auto binds = Binds();
  ASSERT_EQ(binds.size(), secondUser ? 2u : 1u);
  EXPECT_EQ(binds[0].uid, "u1");
  if (secondUser) {
    EXPECT_EQ(binds[1].uid, "u2");
    EXPECT_EQ(binds[1].token, "t2");
    // The stale user is unbound before the next bind goes out.
    if (!c.unbinds.empty()) {
      const auto all = server_.qlink().received();
      size_t unbindAt = all.size(), bindAt = all.size(), seenBinds = 0;
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].code == qlink::UNBIND && unbindAt == all.size()) unbindAt = i;
        if (all[i].code == qlink::BIND && ++seenBinds == 2) bindAt = i;
      }
      EXPECT_LT(unbindAt, bindAt);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkImBindRace,
    ::testing::Values(
        BindRaceCase{"LogoutDuringBind", BindRaceChange::kLogoutDuringBind, 0, -203, {"u1"}, ""},
        BindRaceCase{"SecondUserDuringBind", BindRaceChange::kSecondUserDuringBind, 0, -203, {"u1"}, "u2"},
        BindRaceCase{"BindFailsDuringSecondUser", BindRaceChange::kSecondUserDuringBind, 3, 3, {}, "u2"},
        BindRaceCase{"LogoutInsideTheLoginCallback", BindRaceChange::kLogoutInLoginCallback, 0, 0, {"u1"}, ""}),
    [](const ::testing::TestParamInfo<BindRaceCase>& i) { return std::string(i.param.name); });

TEST(QlinkImSequences, NeverDecreaseAndClearZeroesThem) {
  Im& im = Im::instance();
  im.updateRoomCmdMaxSeq(7, 5);
  im.updateRoomCmdMaxSeq(7, 3);
  EXPECT_EQ(im.getRoomCmdMaxSeq(7), 5u);
  EXPECT_EQ(im.getRoomCmdMaxSeq(8), 0u);
  EXPECT_EQ(im.getRoomMsgMaxSeq(9), 0u);
  im.updateRoomMsgMaxSeq(9, 4);
  im.updateSingleCmdMaxSeq(11);
  im.updateSingleCmdMaxSeq(10);
  im.updateNotifyMaxSeq(12);
  EXPECT_EQ(im.getRoomMsgMaxSeq(9), 4u);
  EXPECT_EQ(im.getSingleCmdMaxSeq(), 11u);
  EXPECT_EQ(im.getNotifyMaxSeq(), 12u);
  im.clear();
  EXPECT_EQ(im.getRoomCmdMaxSeq(7), 0u);
  EXPECT_EQ(im.getRoomMsgMaxSeq(9), 0u);
  EXPECT_EQ(im.getSingleCmdMaxSeq(), 0u);
  EXPECT_EQ(im.getNotifyMaxSeq(), 0u);
}

}  // namespace
