// The connection table of one thread and the ids it hands out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_manager.h"

namespace manager_cases {

struct FakeConnection : net::Connection {
  FakeConnection(unsigned int id, net::ClientHandler* h, bool* gone = nullptr) : id_(id), h_(h), gone_(gone) {}
  ~FakeConnection() override {
    if (gone_) *gone_ = true;
  }
  std::string dump() const override { return "fake#" + std::to_string(id_); }
  int getSocket() override { return -1; }
  unsigned int getConnId() const override { return id_; }
  int type() const override { return 0; }
  int side() const override { return 1; }
  int status() const override { return 1; }
  unsigned short getPeerPort() const override { return 0; }
  unsigned int getPeerIp() const override { return 0; }
  unsigned short getLocalPort() const override { return 0; }
  unsigned int getLocalIp() const override { return 0; }
  uint64_t getRecvBytes() const override { return 0; }
  uint64_t getSendBytes() const override { return 0; }
  uint64_t getSentBytes() const override { return 0; }
  void close() override {}
  void close(int, const char*) override {}
  unsigned int send(const char*, unsigned int size) override { return size; }
  void setBufferSize(int, int) override {}
  int getKeepaliveTimeout() override { return 0; }
  void setKeepaliveTimeout(int) override {}
  net::ClientHandler* getHandler() override { return h_; }
  bool flush() override { return true; }

  unsigned int id_;
  net::ClientHandler* h_;
  bool* gone_;
};

struct Owner : net::ClientHandler {
  net::Manager* manager = nullptr;
  std::vector<std::string> calls;
  int onData(net::Connection*, const char*, unsigned int size) override { return static_cast<int>(size); }
  void onHeartbeat(net::Connection*) override {}
  void onConnected(net::Connection*) override {}
  void onClose(net::Connection* c, int code, const char* reason) override {
    const bool found = manager->getConnection(c->getConnId()) == c;
    calls.push_back(std::to_string(code) + " " + reason + (found ? " found" : " gone"));
  }
};

struct IdCase {
  uint32_t step;
  uint32_t seed;
  std::vector<unsigned int> ids;
};
// The case's name in GoogleTest's listing.
void PrintTo(const IdCase& c, std::ostream* os) { *os << "step " << c.step << ", seed " << c.seed; }

class QlinkManagerIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(QlinkManagerIds, HandsOutSeedPlusSteps) {
  net::Manager::_step = GetParam().step;
  net::Manager m(GetParam().seed);
  std::vector<unsigned int> got;
  for (size_t i = 0; i < GetParam().ids.size(); ++i) got.push_back(m.getConnectionId());
  EXPECT_EQ(got, GetParam().ids);
  for (unsigned int id : got) EXPECT_EQ(id % GetParam().step, GetParam().seed % GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkManagerIds,
                         ::testing::Values(IdCase{3, 1, {4, 7, 10}}, IdCase{1, 0, {1, 2, 3}},
                                           IdCase{1, 0xFFFFFFFFu, {1, 2, 3}}, IdCase{2, 0xFFFFFFFFu, {1, 3}}),
                         [](const ::testing::TestParamInfo<IdCase>& i) {
                           return "Step" + std::to_string(i.param.step) + "Seed" + std::to_string(i.param.seed);
                         });

class QlinkManager : public ::testing::Test {
 protected:
  void SetUp() override {
    net::Manager::_step = 1;
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

TEST_F(QlinkManager, IdInUseIsSkipped) {
  net::Manager m(0);
  Owner owner;
  nub::RcVar<net::Connection> c(new FakeConnection(2, &owner));
  ASSERT_TRUE(m.addConnection(c.get()));
  EXPECT_EQ(m.getConnectionId(), 1u);
  EXPECT_EQ(m.getConnectionId(), 3u);
}

TEST_F(QlinkManager, AddingTwiceIsQuietAndDuplicateIdRefused) {
  net::Manager m(0);
  Owner owner;
  nub::RcVar<net::Connection> c(new FakeConnection(5, &owner));
  nub::RcVar<net::Connection> other(new FakeConnection(5, &owner));
  EXPECT_TRUE(m.addConnection(c.get()));
  EXPECT_TRUE(m.addConnection(c.get()));
  EXPECT_TRUE(qlinktest::Captured().empty());
  EXPECT_EQ(c->refCount(), 2) << "one table reference";
  EXPECT_FALSE(m.addConnection(other.get()));
  ASSERT_EQ(qlinktest::Captured().size(), 1u);
  EXPECT_EQ(qlinktest::Captured()[0].level, nub::LOG_WARN);
  EXPECT_EQ(qlinktest::Captured()[0].text, "connection: duplicated cid 5 fake#5");
  EXPECT_EQ(m.getConnection(5), c.get());
}

TEST_F(QlinkManager, RemoveDropsTheTablesReference) {
  net::Manager m(0);
  Owner owner;
  bool gone = false;
  m.addConnection(new FakeConnection(7, &owner, &gone));
  ASSERT_NE(m.getConnection(7), nullptr);
  m.removeConnection(99);
  EXPECT_TRUE(qlinktest::Captured().empty()) << "unknown id logs nothing";
  m.removeConnection(7);
  EXPECT_TRUE(gone);
  EXPECT_EQ(m.getConnection(7), nullptr);
  ASSERT_EQ(qlinktest::Captured().size(), 1u);
  EXPECT_EQ(qlinktest::Captured()[0].text, "remove connection fake#7");
  EXPECT_EQ(qlinktest::Captured()[0].level, nub::LOG_INFO);
  EXPECT_EQ(m.dump("anything"), "");
}

TEST_F(QlinkManager, OnCloseTellsTheOwnerBeforeTheEntryGoes) {
  net::Manager m(0);
  Owner owner;
  owner.manager = &m;
  bool gone = false;
  net::Connection* c = new FakeConnection(m.getConnectionId(), &owner, &gone);
  ASSERT_TRUE(m.addConnection(c));
  m.onClose(c, -3, "read error");
  EXPECT_EQ(owner.calls, std::vector<std::string>{"-3 read error found"});
  EXPECT_EQ(m.getConnection(1), nullptr);
  EXPECT_TRUE(gone);
}

}  // namespace manager_cases
