#include "network_audio_sender.h"

#include <future>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "AudioSource/recorder/network/json_binary_protocol.h"

namespace testpeer {

struct NetworkAudioSender::Conn {
  explicit Conn(asio::io_context& loop) : socket(loop), timer(loop), answer_timer(loop) {}
  asio::ip::tcp::socket socket;
  asio::steady_timer timer;
  asio::steady_timer answer_timer;
  audiosource::StreamUnserializeWrapper stream;
  std::vector<uint8_t> chunk = std::vector<uint8_t>(65536);
  bool started = false;
  bool closed = false;
  uint64_t next_packet = 0;
};

NetworkAudioSender::NetworkAudioSender() : NetworkAudioSender(Options()) {}

NetworkAudioSender::NetworkAudioSender(Options options)
    : acceptor_(loop_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), options_(options) {
  port_ = acceptor_.local_endpoint().port();
  Accept();
  thread_ = std::thread([this] { loop_.run(); });
}

NetworkAudioSender::~NetworkAudioSender() {
  asio::post(loop_, [this] {
    std::error_code ec;
    acceptor_.close(ec);
    if (conn_) {
      conn_->closed = true;
      conn_->timer.cancel();
      conn_->answer_timer.cancel();
      conn_->socket.close(ec);
    }
    loop_.stop();
  });
  thread_.join();
}

void NetworkAudioSender::SetOptions(const Options& options) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_ = options;
}

void NetworkAudioSender::Accept() {
  auto conn = std::make_shared<Conn>(loop_);
  acceptor_.async_accept(conn->socket, [this, conn](std::error_code ec) {
    if (ec) return;
    if (conn_) {
      std::error_code ignored;
      conn_->closed = true;
      conn_->timer.cancel();
      conn_->answer_timer.cancel();
      conn_->socket.close(ignored);
    }
    conn_ = conn;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++connections_;
    }
    cv_.notify_all();
    Read(conn);
    Accept();
  });
}

void NetworkAudioSender::Read(std::shared_ptr<Conn> conn) {
  conn->socket.async_read_some(asio::buffer(conn->chunk), [this, conn](std::error_code ec, size_t n) {
    if (ec || conn->closed) {
      conn->closed = true;
      conn->timer.cancel();
      return;
    }
    conn->stream.PushData(conn->chunk.data(), n);
    auto& buffer = conn->stream.Buffer();
    for (;;) {
      nlohmann::json json;
      std::vector<uint8_t> binary;
      size_t used = 0;
      try {
        used = audiosource::UnserializeJsonBinary(buffer, json, binary);
      } catch (const std::exception&) {
        conn->closed = true;
        return;
      }
      if (used == 0) break;
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
      Handle(conn, json);
    }
    Read(conn);
  });
}

void NetworkAudioSender::Handle(const std::shared_ptr<Conn>& conn, const nlohmann::json& json) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(json);
  }
  cv_.notify_all();
  const std::string type = json.value("type", "");
  if (type == "HANDSHAKE_REQUEST") {
    Options o;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      o = options_;
    }
    if (!o.answer) return;
    if (o.answer_delay.count() > 0) {
      conn->answer_timer.expires_after(o.answer_delay);
      conn->answer_timer.async_wait([this, conn](std::error_code ec) {
        if (!ec && !conn->closed) Answer(conn);
      });
    } else {
      Answer(conn);
    }
  } else if (type == "START") {
    if (!conn->started) {
      conn->started = true;
      Pump(conn);
    }
  } else if (type == "STOP") {
    conn->started = false;
    conn->timer.cancel();
  }
}

void NetworkAudioSender::Answer(const std::shared_ptr<Conn>& conn) {
  Options o;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    o = options_;
  }
  nlohmann::json j{{"type", "HANDSHAKE_RESPONSE"}, {"errorCode", o.error_code}, {"pcmFormat", o.format}};
  Write(conn, audiosource::SerializeJsonBinary(j, {}));
}

void NetworkAudioSender::Pump(const std::shared_ptr<Conn>& conn) {
  if (!conn->started || conn->closed) return;
  Options o;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    o = options_;
  }
  Write(conn, audiosource::SerializeJsonBinary(nlohmann::json{{"type", "PCM_DATA"}},
                                               Packet(conn->next_packet++, o.packet_bytes)));
  ++pcm_sent_;
  conn->timer.expires_after(o.pcm_period);
  conn->timer.async_wait([this, conn](std::error_code ec) {
    if (!ec) Pump(conn);
  });
}

void NetworkAudioSender::Write(const std::shared_ptr<Conn>& conn, std::vector<uint8_t> bytes) {
  if (conn->closed) return;
  std::error_code ec;
  asio::write(conn->socket, asio::buffer(bytes), ec);
}

void NetworkAudioSender::CloseConnection() {
  std::promise<void> done;
  asio::post(loop_, [this, &done] {
    if (conn_) {
      std::error_code ec;
      conn_->closed = true;
      conn_->timer.cancel();
      conn_->answer_timer.cancel();
      conn_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
      conn_->socket.close(ec);
      conn_.reset();
    }
    done.set_value();
  });
  done.get_future().wait();
}

void NetworkAudioSender::SendRaw(std::vector<uint8_t> bytes) {
  std::promise<void> done;
  asio::post(loop_, [this, &done, bytes = std::move(bytes)]() mutable {
    if (conn_) Write(conn_, std::move(bytes));
    done.set_value();
  });
  done.get_future().wait();
}

void NetworkAudioSender::SendFrame(const nlohmann::json& json, const std::vector<uint8_t>& binary) {
  SendRaw(audiosource::SerializeJsonBinary(json, binary));
}

void NetworkAudioSender::SendHandshakeResponse(int32_t error_code, const audiosource::PcmFormat& format) {
  SendFrame(nlohmann::json{{"type", "HANDSHAKE_RESPONSE"}, {"errorCode", error_code}, {"pcmFormat", format}});
}

std::vector<nlohmann::json> NetworkAudioSender::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

int NetworkAudioSender::Count(const std::string& type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const auto& j : received_) n += j.value("type", "") == type ? 1 : 0;
  return n;
}

int NetworkAudioSender::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

std::vector<uint8_t> NetworkAudioSender::Packet(uint64_t n, uint32_t bytes) {
  std::vector<uint8_t> p(bytes);
  for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>((n * 31 + i * 7) & 0xFF);
  return p;
}

bool NetworkAudioSender::WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

}  // namespace testpeer
