// What each thread of the library keeps (its selector, connection manager,
// server tables, RTP sockets and timers) goes when the thread ends, and nothing that
// another thread may still use goes with it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "../utils/log_capture.h"
#include "base/deps/net/net_udp_server.h"
#include "base/deps/rtp/rtp_net_manager.h"
#include "tcp_peers.h"

namespace thread_objects_cases {

// Sets *gone when deleted.
struct GoneHandler : net::Handler {
  explicit GoneHandler(bool* gone) : gone_(gone) {}
  ~GoneHandler() override { *gone_ = true; }
  void handle(int) override {}
  bool* gone_;
};

struct NoListener : net::UdpSocket::Listener {
  void onData(net::UdpSocket*, const char*, unsigned int, unsigned int, unsigned short) override {}
  void onWrite(net::UdpSocket*) override {}
  void onTimeout(net::UdpSocket*) override {}
};

struct NoServer : net::ServerHandler {
  void onClose(net::Listener*) override {}
  void onListened(net::Listener*) override {}
  void onError(net::Listener*, int, const char*) override {}
  net::ClientHandler* getClientHandler() override { return nullptr; }
};

// Runs on a thread of its own and returns what tells, once the thread has
// ended, whether the thread's object went.
typedef std::function<std::function<bool()>()> Plant;

struct ObjectCase {
  const char* name;
  Plant plant;
};
void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.name; }

// A UDP peer on loopback for the client connection to aim at.
unsigned short LoopbackUdpPort(int* fd) {
  *fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(*fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0;
  ::getsockname(*fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

const ObjectCase kObjects[] = {
    {"Selector",
     [] {
       auto gone = std::make_shared<bool>(false);
       net::Selector::me()->set_interrupt_handler(new GoneHandler(gone.get()));
       return std::function<bool()>([gone] { return *gone; });
     }},
    {"SelfOwnedHandler",
     [] {
       // What a periodic timer does when it is armed on its thread.
       auto gone = std::make_shared<bool>(false);
       auto* handler = new GoneHandler(gone.get());
       net::ThreadHandlers::adopt(handler);
       net::arm_timeout(handler, 60000);
       return std::function<bool()>([gone] { return *gone; });
     }},
    {"Manager",
     [] {
       // The connection's handler is held by the connection only while the
       // manager's table keeps it.
       auto handler = std::make_shared<nub::RcVar<net::ClientHandler>>(new tcppeer::Recorder());
       auto fd = std::make_shared<int>(-1);
       const unsigned short port = LoopbackUdpPort(fd.get());
       const unsigned int id = net::Manager::get(0)->createUdpClient("127.0.0.1", 0, "127.0.0.1", port, handler->get());
       if (id == 0 || (*handler)->refCount() < 2) return std::function<bool()>([] { return false; });
       return std::function<bool()>([handler, fd] {
         ::close(*fd);
         return (*handler)->refCount() == 1;
       });
     }},
    {"TcpServer",
     [] {
       auto hold = std::make_shared<nub::RcVar<net::TcpServer>>(net::TcpServer::instance());
       return std::function<bool()>([hold] { return (*hold)->refCount() == 1; });
     }},
    {"UdpServer",
     [] {
       // A listener made on this thread holds its context.
       auto context = std::make_shared<nub::RcVar<net::ServerContext>>(new net::ServerContext());
       (*context)->handler = new NoServer();
       net::UdpServer::instance()->doCreate(*context);
       if (net::UdpServer::instance()->size() != 1) return std::function<bool()>([] { return false; });
       return std::function<bool()>([context] { return (*context)->refCount() == 1; });
     }},
    {"RtpSocketManager",
     [] {
       static NoListener listener;
       int id = 0;
       rtp::RtpSocketManager* m = rtp::RtpSocketManager::instance();
       if (m->createUdpSocket(id, &listener, "127.0.0.1", 0, 0).code != 0)
         return std::function<bool()>([] { return false; });
       auto socket = std::make_shared<nub::RcVar<net::UdpSocket>>(m->sockets[id]);
       return std::function<bool()>([socket] { return (*socket)->refCount() == 1; });
     }},
};

class QlinkThreadObjects : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

class QlinkThreadObject : public QlinkThreadObjects, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(QlinkThreadObject, GoesWhenItsThreadEnds) {
  std::function<bool()> gone;
  std::thread t([&] {
    gone = GetParam().plant();
    EXPECT_FALSE(gone()) << "gone while its thread runs";
  });
  t.join();
  EXPECT_TRUE(gone());
}

INSTANTIATE_TEST_SUITE_P(Kinds, QlinkThreadObject, ::testing::ValuesIn(kObjects),
                         [](const ::testing::TestParamInfo<ObjectCase>& i) { return std::string(i.param.name); });

class QlinkThreadObjectsOnWorkers : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::Framework::start(1);
  }
  void TearDown() override {
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
};

TEST_F(QlinkThreadObjectsOnWorkers, ListenerAskedForByAThreadThatEndedAtOnceListensAndStaysOpen) {
  nub::RcVar<tcppeer::Server> server(new tcppeer::Server());
  std::thread t([&] { EXPECT_TRUE(net::TcpServer::create(0, server.get(), 0)); });
  t.join();
  ASSERT_TRUE(server->WaitListening());
  // Runs after the listen task: the ended thread's table is gone by then.
  ASSERT_TRUE(tcppeer::OnWorker(0, [] {}));
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(server->port.load());
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "the listener was closed";
  ::close(fd);
  EXPECT_EQ(server->closed.load(), 0);
}

TEST_F(QlinkThreadObjects, ConnectionHeldPastItsThreadClosesWithoutItsManager) {
  int peer = -1;
  const unsigned short port = LoopbackUdpPort(&peer);
  ASSERT_NE(port, 0);
  nub::RcVar<tcppeer::Recorder> recorder(new tcppeer::Recorder());
  nub::RcVar<net::Connection> held;
  std::thread t([&] {
    const unsigned int id = net::Manager::get(0)->createUdpClient("127.0.0.1", 0, "127.0.0.1", port, recorder.get());
    held = net::Manager::get(0)->getConnection(id);
  });
  t.join();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->status(), 1);
  held->close();
  EXPECT_EQ(held->status(), 2);
  ::close(peer);
}

}  // namespace thread_objects_cases
