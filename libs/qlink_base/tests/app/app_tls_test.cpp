// The core's TLS connection: socat terminates TLS in front of the test
// server with a certificate for 127.0.0.1; the core verifies it against the
// CA file it is given.
#include <gtest/gtest.h>

#include <ostream>

#include "../qlink/qlink_tls_peer.h"
#include "app_fixture.h"
#include "testsupport/temp_dir.h"

namespace apptest {
namespace {

struct TlsCase {
  const char* name;
  bool rightCa;
};
std::ostream& operator<<(std::ostream& os, const TlsCase& c) { return os << c.name; }

class QlinkAppTls : public AppFixture, public ::testing::WithParamInterface<TlsCase> {
 protected:
  void TearDown() override {
    AppFixture::TearDown();
    if (socat_) socat_->Stop();
  }

  testsupport::TempDir dir_{"app-tls"};
  testsupport::TempDir otherDir_{"app-tls-other"};
  std::unique_ptr<testsupport::ChildProcess> socat_;
};

TEST_P(QlinkAppTls, VerifiesTheServerAgainstTheCaFile) {
  ASSERT_TRUE(qlinktest::MintCertificates(dir_.path()));
  ASSERT_TRUE(qlinktest::MintCertificates(otherDir_.path()));
  const unsigned short tlsPort = qlinktest::StartTlsFront(dir_.path(), port_, socat_);
  ASSERT_NE(tlsPort, 0);
  gateway_.SetQlinkPort(tlsPort);
  EXPECT_EQ(app().caFile(), ms::App::DEFAULT_CA_FILE);
  app().setCaFile((GetParam().rightCa ? dir_.path() : otherDir_.path()) + "/ca.pem");
  app().setSslEnable(true);
  app().subscribe(&OnStatus<0>, 0);
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(gateway_.WaitRoutes(1));
  EXPECT_EQ(gateway_.Routes()[0].target, "/gateway/api/v1/getroute/default/app1?protocol=qlinks");
  if (GetParam().rightCa) {
    ASSERT_TRUE(WaitStatuses(1, 0));
    EXPECT_EQ(Statuses(0)[0].code, 0);
    ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT));
    EXPECT_EQ(server_->received(qlink::CONNECT)[0].as<qlink::Connect>()->cid, "c1");
    return;
  }
  // Refused at the handshake, then tried again after the retry delay.
  ASSERT_TRUE(WaitStatuses(2, 0));
  for (const auto& s : Statuses(0)) EXPECT_EQ(s.code, -4) << s.text;
  EXPECT_GE(gateway_.Routes().size(), 2u);
  EXPECT_TRUE(server_->received(qlink::CONNECT).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QlinkAppTls,
                         ::testing::Values(TlsCase{"FixtureCa", true}, TlsCase{"OtherCa", false}),
                         [](const ::testing::TestParamInfo<TlsCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace apptest
