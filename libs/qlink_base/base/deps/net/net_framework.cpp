#include "base/deps/net/net_framework.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_client.h"
#include "base/deps/net/net_tcp_server.h"
#include "base/deps/net/net_tcp_ssl_connection.h"
#include "base/deps/utils/nub_thread.h"

namespace net {

namespace {
const int kQueueCap = 10000;
}

void Framework::start(int n) {
  if (n < 1) {
    n = nub::getProcessors();
    NUB_LOG_INFO << "system cpu size is " << n;
  }
  Scheduler::instance().start(n, kQueueCap);
}

void Framework::stop() { Scheduler::instance().stop(); }

bool Framework::createTcpClient(ClientHandler* handler, const std::string& host, unsigned short port, int timeout,
                                unsigned int key) {
  return TcpClient::create(host, port, handler, timeout, key);
}

bool Framework::createTcpSslClient(ClientHandler* handler, const std::string& host, unsigned short port,
                                   int timeout, unsigned int key) {
  return TcpSslClient::create(host, port, handler, timeout, key);
}

bool Framework::deleteTcpSslClient(unsigned int connId) { return TcpSslClient::destory(connId); }

bool Framework::createTcpServer(ServerHandler* handler, unsigned short port, int timeout) {
  return TcpServer::create(port, handler, timeout);
}

bool Framework::deleteTcpServer(unsigned short port) { return TcpServer::destory(port); }

}  // namespace net
