#include "socket_dongle.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace testpeer {
namespace {

int32_t I32(const std::vector<uint8_t>& r, size_t at) {
  if (r.size() < at + 4) return 0;
  return static_cast<int32_t>(TestDongle::U32(&r[at]));
}

void PutI32(std::vector<uint8_t>& out, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

sockaddr_in HostAddress(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

}  // namespace

struct SocketDongle::HostSocket {
  int fd = -1;
  bool udp = false;
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Job> receives;
  uint64_t generation = 0;  // bumped when waiting receives are abandoned
  bool stop = false;
  std::thread worker;

  ~HostSocket() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      ++generation;
      receives.clear();
    }
    cv.notify_all();
    if (worker.joinable()) worker.join();
    if (fd >= 0) ::close(fd);
  }
};

SocketDongle::SocketDongle(TestDongle& dongle) : dongle_(dongle) {
  control_thread_ = std::thread([this] { RunControl(); });
  dongle_.SetResponder([this](const TestDongle::Request& r) { return OnRequest(r); });
}

SocketDongle::~SocketDongle() {
  dongle_.SetResponder(nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  control_thread_.join();
  std::map<int, std::shared_ptr<HostSocket>> sockets;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sockets.swap(sockets_);
  }
  sockets.clear();
}

void SocketDongle::Script(uint16_t code, std::vector<Step> steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& s : steps) scripts_[code].push_back(std::move(s));
}

void SocketDongle::SetDefault(uint16_t code, Step step) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaults_[code] = std::move(step);
}

void SocketDongle::ClearDefault(uint16_t code) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaults_.erase(code);
}

void SocketDongle::SetRecvCap(size_t cap) {
  std::lock_guard<std::mutex> lock(mutex_);
  recv_cap_ = cap;
}

void SocketDongle::RefuseBindPorts(std::set<uint16_t> ports) {
  std::lock_guard<std::mutex> lock(mutex_);
  refused_ports_ = std::move(ports);
}

void SocketDongle::SetRecording(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  recording_ = on;
}

void SocketDongle::ReleaseHeld() {
  std::vector<Job> held;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held.swap(held_);
  }
  for (auto& job : held) Enqueue(std::move(job));
}

std::vector<SocketDongle::Parsed> SocketDongle::Requests(uint16_t code) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Parsed> out;
  for (const auto& p : records_)
    if (p.code == code) out.push_back(p);
  return out;
}

uint16_t SocketDongle::LocalPort(int fd) const {
  auto s = Find(fd);
  if (!s) return 0;
  sockaddr_in a{};
  socklen_t len = sizeof(a);
  if (getsockname(s->fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

int SocketDongle::WaitingReceives() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_;
}

SocketDongle::Parsed SocketDongle::Parse(const std::vector<uint8_t>& r) {
  Parsed p;
  if (r.size() < 4) return p;
  p.code = uint16_t(r[2] | r[3] << 8);
  auto address_at = [&](size_t at) {
    if (r.size() < at + 8) return;
    p.family = r[at];
    p.port = uint16_t(r[at + 2] << 8 | r[at + 3]);
    p.address = uint32_t(r[at + 4]) << 24 | uint32_t(r[at + 5]) << 16 | uint32_t(r[at + 6]) << 8 | r[at + 7];
  };
  auto data_at = [&](size_t at) {
    if (r.size() > at) p.data.assign(r.begin() + long(at), r.end());
  };
  switch (p.code) {
    case 1:
      p.a = I32(r, 12);
      p.b = I32(r, 16);
      p.c = I32(r, 20);
      break;
    case 2:
    case 3:
      p.fd = I32(r, 12);
      address_at(16);
      break;
    case 5:
      p.fd = I32(r, 12);
      p.a = I32(r, 16);
      p.b = I32(r, 20);
      data_at(24);
      break;
    case 6:
    case 8:
      p.fd = I32(r, 12);
      p.a = I32(r, 16);
      p.b = I32(r, 20);
      break;
    case 7:
      p.fd = I32(r, 12);
      p.a = I32(r, 16);
      p.b = I32(r, 20);
      address_at(24);
      p.c = I32(r, 36);
      data_at(44);
      break;
    default:
      p.fd = I32(r, 12);
      break;
  }
  return p;
}

std::vector<uint8_t> SocketDongle::ResultAnswer(int32_t result, const std::vector<uint8_t>& tail) {
  std::vector<uint8_t> out(12 + tail.size(), 0);
  PutI32(out, 4, int32_t(4 + tail.size()));
  PutI32(out, 8, result);
  if (!tail.empty()) std::memcpy(&out[12], tail.data(), tail.size());
  return out;
}

std::optional<std::vector<uint8_t>> SocketDongle::OnRequest(const TestDongle::Request& request) {
  Job job{request.op_id, Parse(request.data)};
  Step step;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recording_) records_.push_back(job.req);
    auto it = scripts_.find(job.req.code);
    if (it != scripts_.end() && !it->second.empty()) {
      step = std::move(it->second.front());
      it->second.pop_front();
    } else if (defaults_.count(job.req.code)) {
      step = defaults_[job.req.code];
    }
    if (step.kind == Step::kHold) {
      held_.push_back(job);
      return std::nullopt;
    }
  }
  switch (step.kind) {
    case Step::kSilent:
      return std::nullopt;
    case Step::kEmpty:
      return std::vector<uint8_t>();
    case Step::kResult:
      return ResultAnswer(step.result);
    case Step::kRaw:
      return step.raw;
    default:
      break;
  }
  if (job.req.code == 0xF0) {
    Abandon(job.req.fd);  // a notice: never answered
    return std::nullopt;
  }
  if (job.req.code == 6 || job.req.code == 8) {
    auto s = Find(job.req.fd);
    if (!s) return ResultAnswer(-1);
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->receives.push_back(std::move(job));
      if (!s->worker.joinable()) s->worker = std::thread([this, raw = s.get()] {
        std::unique_lock<std::mutex> lock(raw->mutex);
        while (true) {
          raw->cv.wait(lock, [&] { return raw->stop || !raw->receives.empty(); });
          if (raw->stop) return;
          Job next = std::move(raw->receives.front());
          raw->receives.pop_front();
          lock.unlock();
          RunReceive(next, raw);
          lock.lock();
        }
      });
    }
    s->cv.notify_all();
    return std::nullopt;
  }
  Enqueue(std::move(job));
  return std::nullopt;
}

void SocketDongle::Enqueue(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    control_.push_back(std::move(job));
  }
  cv_.notify_all();
}

void SocketDongle::RunControl() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    cv_.wait(lock, [&] { return stop_ || !control_.empty(); });
    if (stop_) return;
    Job job = std::move(control_.front());
    control_.pop_front();
    lock.unlock();
    Execute(job);
    lock.lock();
  }
}

std::shared_ptr<SocketDongle::HostSocket> SocketDongle::Find(int fd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sockets_.find(fd);
  return it == sockets_.end() ? nullptr : it->second;
}

void SocketDongle::Abandon(int fd) {
  auto s = Find(fd);
  if (!s) return;
  {
    std::lock_guard<std::mutex> lock(s->mutex);
    ++s->generation;
    s->receives.clear();
  }
  s->cv.notify_all();
}

void SocketDongle::Reply(uint32_t op_id, const std::vector<uint8_t>& answer) { dongle_.Answer(op_id, answer); }

void SocketDongle::Execute(const Job& job) {
  const Parsed& r = job.req;
  switch (r.code) {
    case 1: {
      bool udp = r.b == 2;
      int fd = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
      if (fd < 0) return Reply(job.op_id, ResultAnswer(-1));
      auto s = std::make_shared<HostSocket>();
      s->fd = fd;
      s->udp = udp;
      int id;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        id = next_fd_++;
        sockets_[id] = s;
      }
      return Reply(job.op_id, ResultAnswer(id));
    }
    case 2: {
      auto s = Find(r.fd);
      bool refused;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        refused = refused_ports_.count(r.port) != 0;
      }
      if (!s || refused) return Reply(job.op_id, ResultAnswer(-1));
      sockaddr_in a = HostAddress(INADDR_LOOPBACK, r.port);
      if (::bind(s->fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) return Reply(job.op_id, ResultAnswer(-1));
      return Reply(job.op_id, ResultAnswer(LocalPort(r.fd)));
    }
    case 3: {
      auto s = Find(r.fd);
      if (!s || !IsLoopback(r.address)) return Reply(job.op_id, ResultAnswer(-1));
      sockaddr_in a = HostAddress(r.address, r.port);
      int ret = ::connect(s->fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
      return Reply(job.op_id, ResultAnswer(ret == 0 ? 0 : -1));
    }
    case 4: {
      std::shared_ptr<HostSocket> s;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = sockets_.find(r.fd);
        if (it != sockets_.end()) {
          s = it->second;
          sockets_.erase(it);
        }
      }
      s.reset();
      return Reply(job.op_id, ResultAnswer(0));
    }
    case 5: {
      auto s = Find(r.fd);
      if (!s) return Reply(job.op_id, ResultAnswer(-1));
      size_t sent = 0;
      while (sent < r.data.size()) {
        ssize_t n = ::send(s->fd, r.data.data() + sent, r.data.size() - sent, MSG_NOSIGNAL);
        if (n < 0) return Reply(job.op_id, ResultAnswer(-1));
        sent += size_t(n);
      }
      return Reply(job.op_id, ResultAnswer(int32_t(sent)));
    }
    case 7: {
      auto s = Find(r.fd);
      if (!s || !IsLoopback(r.address)) return Reply(job.op_id, ResultAnswer(-1));
      sockaddr_in a = HostAddress(r.address, r.port);
      ssize_t n = ::sendto(s->fd, r.data.data(), r.data.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a),
                           sizeof(a));
      return Reply(job.op_id, ResultAnswer(n < 0 ? -1 : int32_t(n)));
    }
    default:
      return Reply(job.op_id, ResultAnswer(-1));
  }
}

void SocketDongle::RunReceive(const Job& job, HostSocket* s) {
  // Runs on the socket's own worker, which the socket joins before it goes.
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(s->mutex);
    generation = s->generation;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++waiting_;
  }
  bool ready = false;
  while (true) {
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      if (s->generation != generation || s->stop) break;
    }
    pollfd p{s->fd, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      ready = true;
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --waiting_;
  }
  if (!ready) return;  // abandoned unread
  size_t want = size_t(std::max(0, job.req.a));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recv_cap_) want = std::min(want, recv_cap_);
  }
  std::vector<uint8_t> data(want);
  if (job.req.code == 6) {
    ssize_t n = ::recv(s->fd, data.data(), data.size(), MSG_DONTWAIT);
    if (n < 0) return Reply(job.op_id, ResultAnswer(-1));
    data.resize(size_t(n));
    return Reply(job.op_id, ResultAnswer(int32_t(n), data));
  }
  sockaddr_in from{};
  socklen_t len = sizeof(from);
  ssize_t n = ::recvfrom(s->fd, data.data(), data.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
  if (n < 0) return Reply(job.op_id, ResultAnswer(-1));
  data.resize(size_t(n));
  std::vector<uint8_t> tail(20 + data.size(), 0);
  tail[0] = 2;
  std::memcpy(&tail[2], &from.sin_port, 2);
  std::memcpy(&tail[4], &from.sin_addr, 4);
  PutI32(tail, 12, 16);
  if (!data.empty()) std::memcpy(&tail[20], data.data(), data.size());
  Reply(job.op_id, ResultAnswer(int32_t(n), tail));
}

}  // namespace testpeer
