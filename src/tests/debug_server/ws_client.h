// A websocket client for the debug server's tests: connects to 127.0.0.1,
// reads every message on a thread of its own and records the close.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wstest {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// The status with which the server answers a websocket upgrade request.
inline unsigned UpgradeStatus(uint16_t port, const std::optional<std::string>& origin) {
  namespace http = beast::http;
  boost::asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  beast::error_code ec;
  stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return 0;
  http::request<http::empty_body> req(http::verb::get, "/ws", 11);
  req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  req.set(http::field::connection, "Upgrade");
  req.set(http::field::upgrade, "websocket");
  req.set(http::field::sec_websocket_version, "13");
  req.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
  if (origin) req.set(http::field::origin, *origin);
  http::write(stream, req, ec);
  if (ec) return 0;
  beast::flat_buffer buffer;
  http::response_parser<http::empty_body> parser;
  parser.skip(true);
  http::read_header(stream, buffer, parser, ec);
  if (ec) return 0;
  return parser.get().result_int();
}

class WsClient {
 public:
  // Connects and upgrades; the handshake's failure and the server's answer
  // status are kept (101 when accepted).
  WsClient(uint16_t port, std::optional<std::string> origin = std::nullopt, bool reader = true) : ws_(ioc_) {
    beast::error_code ec;
    tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
    beast::get_lowest_layer(ws_).connect(endpoint, ec);
    if (ec) {
      error_ = ec.message();
      return;
    }
    ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& req) {
      if (origin) req.set(beast::http::field::origin, *origin);
    }));
    websocket::response_type response;
    ws_.handshake(response, "127.0.0.1:" + std::to_string(port), "/ws", ec);
    if (ec) {
      // Beast keeps a refusal's answer to itself: see UpgradeStatus.
      error_ = ec.message();
      return;
    }
    status_ = response.result_int();
    open_ = true;
    // After the handshake every operation runs on the client's own thread.
    if (reader) Read();
    work_.emplace(ioc_.get_executor());
    reader_ = std::thread([this] { ioc_.run(); });
  }

  ~WsClient() {
    if (open_) {
      boost::asio::post(ioc_, [this] {
        beast::error_code ec;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(ws_).close();
      });
    }
    work_.reset();
    if (reader_.joinable()) reader_.join();
  }

  bool open() const { return open_; }
  unsigned status() const { return status_; }
  const std::string& error() const { return error_; }

  void Send(const std::string& text, bool binary = false) {
    boost::asio::post(ioc_, [this, text, binary] {
      writes_.push_back({text, binary, false});
      if (writes_.size() == 1) WriteFront();
    });
  }

  void Close(const std::string& reason) {
    boost::asio::post(ioc_, [this, reason] {
      writes_.push_back({reason, false, true});
      if (writes_.size() == 1) WriteFront();
    });
  }

  std::vector<std::string> Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  bool Closed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
  }
  std::string CloseReason() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return close_reason_;
  }
  bool Has(const std::string& text) const {
    for (const auto& m : Messages())
      if (m == text) return true;
    return false;
  }
  size_t Count(const std::string& text) const {
    size_t n = 0;
    for (const auto& m : Messages()) n += m == text;
    return n;
  }

 private:
  struct Write {
    std::string text;
    bool binary;
    bool close;
  };

  void Read() {
    ws_.async_read(buffer_, [this](beast::error_code ec, size_t) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ec) {
        closed_ = true;
        close_reason_ = std::string(ws_.reason().reason.c_str());
        return;
      }
      messages_.push_back(beast::buffers_to_string(buffer_.data()));
      buffer_.consume(buffer_.size());
      Read();
    });
  }

  void WriteFront() {
    Write& w = writes_.front();
    auto next = [this](beast::error_code ec, size_t = 0) {
      writes_.pop_front();
      if (ec) {
        writes_.clear();
        return;
      }
      if (!writes_.empty()) WriteFront();
    };
    if (w.close) {
      websocket::close_reason cr(websocket::close_code::normal);
      cr.reason = w.text;
      ws_.async_close(cr, [next](beast::error_code ec) { next(ec); });
      return;
    }
    ws_.binary(w.binary);
    ws_.async_write(boost::asio::buffer(w.text), next);
  }

  boost::asio::io_context ioc_;
  websocket::stream<beast::tcp_stream> ws_;
  bool open_ = false;
  unsigned status_ = 0;
  std::string error_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
  std::thread reader_;
  beast::flat_buffer buffer_;
  std::deque<Write> writes_;  // on the client's thread
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  bool closed_ = false;
  std::string close_reason_;
};

}  // namespace wstest
