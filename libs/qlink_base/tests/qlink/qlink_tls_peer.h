// TLS in front of a loopback qlink server: a CA and a leaf certificate for
// 127.0.0.1 minted with openssl, and socat terminating TLS with it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/ports.h"

namespace qlinktest {

inline bool RunTool(const std::vector<std::string>& argv) {
  auto child = testsupport::ChildProcess::Spawn(argv);
  const auto& result = child->Wait();
  EXPECT_TRUE(result.Ok()) << argv[0] << " " << argv[1] << ": " << result.err;
  return result.Ok();
}

// A CA (prefix + "ca.pem") and a leaf for 127.0.0.1 signed by it
// ("leaf.pem", "leaf_key.pem") in dir.
inline bool MintCertificates(const std::string& dir, const std::string& prefix = "") {
  {
    std::ofstream ext(dir + "/leaf.ext");
    ext << "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:qlink.test\n";
  }
  const std::string ca = dir + "/" + prefix + "ca.pem";
  const std::string caKey = dir + "/" + prefix + "ca_key.pem";
  return RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", ca, "-days",
                  "30", "-sha256", "-subj", "/CN=Qlink Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                  "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
         RunTool({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/leaf_key.pem", "-out",
                  dir + "/leaf.csr", "-subj", "/CN=qlink.test"}) &&
         RunTool({"openssl", "x509", "-req", "-in", dir + "/leaf.csr", "-CA", ca, "-CAkey", caKey,
                  "-CAcreateserial", "-out", dir + "/leaf.pem", "-days", "30", "-sha256", "-extfile",
                  dir + "/leaf.ext"});
}

// socat listening with TLS on a free loopback port (certificates of
// MintCertificates in dir), forwarding to 127.0.0.1:target; its port, 0
// when it did not start.
inline unsigned short StartTlsFront(const std::string& dir, unsigned short target,
                                    std::unique_ptr<testsupport::ChildProcess>& socat) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const unsigned short port = testsupport::FreePort();
    socat = testsupport::ChildProcess::Spawn(
        {"socat",
         "OPENSSL-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,cert=" + dir + "/leaf.pem,key=" + dir +
             "/leaf_key.pem,verify=0,fork,cipher=AES128-SHA256:AES128-SHA:@SECLEVEL=0",
         "TCP:127.0.0.1:" + std::to_string(target)});
    if (socat->WaitForPort(port)) return port;
    socat->Stop();
  }
  return 0;
}

}  // namespace qlinktest
