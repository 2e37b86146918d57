// test_dal_client connect <service> <record-file> <ready-file>
//   connects to the frame server and records every message it receives;
// test_dal_client hold <service> <ready-file>
//   holds the service name without serving it.
// Writes the ready file once connected (or holding), then runs until killed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dal_client.h"

namespace {

void Touch(const std::string& path) {
  const std::string temp = path + ".tmp";
  if (FILE* f = std::fopen(temp.c_str(), "w")) {
    std::fclose(f);
    std::rename(temp.c_str(), path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "connect") == 0) {
    auto client = testpeer::DalClient::Create(argv[3]);
    if (!client) return 2;
    if (client->Connect(argv[2]) != platform::PortSendResult::kSent) return 3;
    Touch(argv[4]);
    for (;;) ::pause();
  }
  if (argc == 4 && std::strcmp(argv[1], "hold") == 0) {
    auto port = platform::ReceivePort::RegisterService(argv[2]);
    if (!port) return 4;
    Touch(argv[3]);
    for (;;) ::pause();
  }
  std::fprintf(stderr, "usage: test_dal_client connect <service> <record> <ready> | hold <service> <ready>\n");
  return 1;
}
