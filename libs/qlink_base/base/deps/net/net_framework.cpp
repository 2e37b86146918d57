#include "base/deps/net/net_framework.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_client.h"
#include "base/deps/net/net_tcp_server.h"
#include "base/deps/net/net_udp_client.h"
#include "base/deps/net/net_udp_server.h"
#include "base/deps/net/net_tcp_ssl_connection.h"
#include "qlink_base/nub_thread.h"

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

bool Framework::deleteTcpClient(unsigned int connId) { return TcpClient::destory(connId); }

bool Framework::createTcpSslClient(ClientHandler* handler, const std::string& host, unsigned short port,
                                   int timeout, unsigned int key) {
  return TcpSslClient::create(host, port, handler, timeout, key);
}

bool Framework::deleteTcpSslClient(unsigned int connId) { return TcpSslClient::destory(connId); }

bool Framework::createTcpServer(ServerHandler* handler, unsigned short port, int timeout) {
  return TcpServer::create(port, handler, timeout);
}

bool Framework::createTcpServer(ServerHandler* handler, const std::string& bindAddress, unsigned short port,
                                int timeout) {
  return TcpServer::create(port, handler, timeout, bindAddress);
}

bool Framework::deleteTcpServer(unsigned short port) { return TcpServer::destory(port); }

bool Framework::createUdpServer(ServerHandler* handler, int port, int timeout) {
  return UdpServer::create(static_cast<unsigned short>(port), handler, timeout);
}

bool Framework::createUdpClient(ClientHandler* handler, const std::string& host, int port, unsigned int key) {
  return UdpClient::create(host, static_cast<unsigned short>(port), handler, key);
}

bool Framework::createUdpClient(ClientHandler* handler, const std::string& localHost, int localPort,
                                const std::string& peerHost, int peerPort, unsigned int key) {
  return UdpClient::create(localHost, static_cast<unsigned short>(localPort), peerHost,
                           static_cast<unsigned short>(peerPort), handler, key);
}

bool Framework::deleteUdpServer(unsigned int port) { return UdpServer::destory(static_cast<unsigned short>(port)); }

bool Framework::deleteUdpClient(unsigned int id) { return UdpClient::destory(id); }

}  // namespace net
