// Static entry of the networking runtime.
#pragma once

#include <string>

namespace net {

class ClientHandler;
class ServerHandler;

class Framework {
 public:
  // n < 1: one io worker per processor.
  static void start(int n);
  static void stop();

  static bool createTcpClient(ClientHandler* handler, const std::string& host, unsigned short port, int timeout,
                              unsigned int key);
  static bool deleteTcpClient(unsigned int connId);
  // A TLS client connection; the server is verified against
  // TcpSslConnection::setCaFile's file and the host name.
  static bool createTcpSslClient(ClientHandler* handler, const std::string& host, unsigned short port,
                                 int timeout, unsigned int key);
  static bool deleteTcpSslClient(unsigned int connId);
  static bool createTcpServer(ServerHandler* handler, unsigned short port, int timeout);
  // Listens on one local address only (dotted IPv4 text).
  static bool createTcpServer(ServerHandler* handler, const std::string& bindAddress, unsigned short port,
                              int timeout);
  static bool deleteTcpServer(unsigned short port);

  static bool createUdpServer(ServerHandler* handler, int port, int timeout);
  static bool createUdpClient(ClientHandler* handler, const std::string& host, int port, unsigned int key);
  static bool createUdpClient(ClientHandler* handler, const std::string& localHost, int localPort,
                              const std::string& peerHost, int peerPort, unsigned int key);
  static bool deleteUdpServer(unsigned int port);
  static bool deleteUdpClient(unsigned int id);
};

}  // namespace net
