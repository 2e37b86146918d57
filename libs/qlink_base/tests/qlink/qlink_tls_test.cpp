// The qlink exchange over TLS: socat terminates TLS in front of the test
// server, with a certificate minted for the test; the client verifies it
// against the test's CA.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/deps/net/net_tcp_ssl_connection.h"
#include "qlink_fixture.h"
#include "qlink_tls_peer.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"

namespace qlink_tls_cases {

using qlinkpeer::Answer;
using qlinktest::Calls;
using qlinktest::Session;

using qlinktest::MintCertificates;

class QlinkTls : public qlinktest::QlinkFixture {
 protected:
  void TearDown() override {
    if (socat_) socat_->Stop();
    qlinktest::QlinkFixture::TearDown();
  }

  unsigned short StartSocat() { return qlinktest::StartTlsFront(dir_.path(), port_, socat_); }

  testsupport::TempDir dir_{"qlink-tls"};
  std::unique_ptr<testsupport::ChildProcess> socat_;
};

TEST_F(QlinkTls, ConnectAndPullThroughTls) {
  ASSERT_FALSE(dir_.path().empty());
  ASSERT_TRUE(MintCertificates(dir_.path()));
  const unsigned short tlsPort = StartSocat();
  ASSERT_NE(tlsPort, 0);
  net::TcpSslClient::setCaFile(dir_.path() + "/ca.pem");
  // socat's own probe connection came and went before this one.
  const size_t before = server_->connections().size();
  Session* s = Open(true, true, tlsPort);
  ASSERT_NE(s->id, 0u);
  EXPECT_GE(server_->connections().size(), before + 1);

  Answer accept;
  accept.token = "tls-token";
  server_->SetAnswer(qlink::CONNECT, accept);
  qlink::Connect connect;
  connect.mid = "tls-mid";
  connect.heartbeat = 30;
  Calls<qlink::ConnectAck> connected;
  OnClient(s, [&] {
    EXPECT_EQ(s->client->connect(connect, &connected, &Calls<qlink::ConnectAck>::OnAnswer<qlink::Connect>, 5000), 0);
  });
  ASSERT_TRUE(connected.Wait());
  EXPECT_EQ(connected.list()[0].status, 0);
  EXPECT_EQ(connected.list()[0].answer.token, "tls-token");
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT));
  EXPECT_EQ(server_->received(qlink::CONNECT)[0].as<qlink::Connect>()->mid, "tls-mid");

  qlink::Pull pull;
  pull.traceId = "tls";
  pull.topic = "im/data";
  pull.data = std::string(3000, 'p');
  qlink::PullAck answer;
  EXPECT_EQ(qlink::QlinkClient::pull(s->id, pull, answer, 5000), 0);
  EXPECT_EQ(answer.data, pull.data);
}

}  // namespace qlink_tls_cases
