// The qlink exchange over TLS: socat terminates TLS in front of the test
// server, with a certificate minted for the test; the client verifies it
// against the test's CA.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/net/net_tcp_ssl_connection.h"
#include "qlink_fixture.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"

namespace qlink_tls_cases {

using qlinkpeer::Answer;
using qlinktest::Calls;
using qlinktest::Session;

bool Run(const std::vector<std::string>& argv) {
  auto child = testsupport::ChildProcess::Spawn(argv);
  const auto& result = child->Wait();
  EXPECT_TRUE(result.Ok()) << argv[0] << " " << argv[1] << ": " << result.err;
  return result.Ok();
}

// A CA and a leaf for 127.0.0.1 signed by it.
bool MintCertificates(const std::string& dir) {
  {
    std::ofstream ext(dir + "/leaf.ext");
    ext << "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:qlink.test\n";
  }
  return Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/ca_key.pem", "-out",
              dir + "/ca.pem", "-days", "30", "-sha256", "-subj", "/CN=Qlink Test CA", "-addext",
              "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
         Run({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/leaf_key.pem", "-out",
              dir + "/leaf.csr", "-subj", "/CN=qlink.test"}) &&
         Run({"openssl", "x509", "-req", "-in", dir + "/leaf.csr", "-CA", dir + "/ca.pem", "-CAkey",
              dir + "/ca_key.pem", "-CAcreateserial", "-out", dir + "/leaf.pem", "-days", "30", "-sha256",
              "-extfile", dir + "/leaf.ext"});
}

class QlinkTls : public qlinktest::QlinkFixture {
 protected:
  void TearDown() override {
    if (socat_) socat_->Stop();
    qlinktest::QlinkFixture::TearDown();
  }

  // socat listening with TLS on a free loopback port, forwarding to the
  // test server; its port, 0 when it did not start.
  unsigned short StartSocat() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      const unsigned short port = testsupport::FreePort();
      socat_ = testsupport::ChildProcess::Spawn(
          {"socat",
           "OPENSSL-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,cert=" + dir_.path() +
               "/leaf.pem,key=" + dir_.path() + "/leaf_key.pem,verify=0,fork,cipher=AES128-SHA256:AES128-SHA:@SECLEVEL=0",
           "TCP:127.0.0.1:" + std::to_string(port_)});
      if (socat_->WaitForPort(port)) return port;
      socat_->Stop();
    }
    return 0;
  }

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
