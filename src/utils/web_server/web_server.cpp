#include "utils/web_server/web_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

namespace utils {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kBodyLimit = 1024 * 1024;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

std::system_error ToSystemError(const beast::error_code& ec, const char* what) {
  return std::system_error(std::error_code(ec.value(), std::system_category()), what);
}

}  // namespace

// Sends from outside go to the connections only while the server's context
// lives: Stop() shuts it under the mutex.
struct SendGate {
  std::mutex mutex;
  bool open = true;
};

class WebServer::Impl {
 public:
  struct RouteEntry {
    std::set<std::string> methods;
    Handler handler;
  };

  Response Respond(const Request& req) const {
    const std::string target(req.target());
    const std::string path = target.substr(0, target.find('?'));
    const std::string method(req.method_string());
    Response res;
    res.version(req.version());
    res.keep_alive(req.keep_alive());
    auto found = routes.find(path);
    bool head = false;
    if (found == routes.end()) {
      res.result(http::status::not_found);
    } else if (method == "OPTIONS") {
      res.result(http::status::no_content);
      std::string allow = "OPTIONS";
      if (found->second.methods.count("GET")) allow += ", HEAD";
      for (const auto& m : found->second.methods) allow += ", " + m;
      res.set(http::field::allow, allow);
    } else if (found->second.methods.count(method) ||
               (method == "HEAD" && found->second.methods.count("GET"))) {
      head = method == "HEAD";
      WebRequest request{head ? std::string("GET") : method, target, req.body()};
      WebResponse out = found->second.handler(request);
      res.result(static_cast<unsigned>(out.status));
      if (!out.body.empty()) res.set(http::field::content_type, out.content_type);
      res.body() = std::move(out.body);
    } else {
      res.result(http::status::method_not_allowed);
    }
    AddCors(res);
    res.prepare_payload();
    // A HEAD reply keeps the length of the GET reply but sends no body.
    if (head) res.body().clear();
    return res;
  }

  Response BadRequest() const { return Refusal(http::status::bad_request); }

  Response Refusal(http::status status) const {
    Response res{status, 11};
    res.keep_alive(false);
    AddCors(res);
    res.prepare_payload();
    return res;
  }

  void AddCors(Response& res) const {
    if (!cors.enabled) return;
    res.set("Access-Control-Allow-Origin", cors.origin);
    res.set("Access-Control-Allow-Methods", cors.methods);
    res.set("Access-Control-Allow-Headers", cors.headers);
    if (cors.allow_credentials) res.set("Access-Control-Allow-Credentials", "true");
  }

  static void LimitParser(http::request_parser<http::string_body>& parser) {
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBodyLimit);
  }

  std::map<std::string, RouteEntry> routes;
  std::map<std::string, WebSocketRoute> ws_routes;
  std::shared_ptr<SendGate> gate = std::make_shared<SendGate>();
  WebCors cors;
  std::string address = "127.0.0.1";
  uint16_t port = 0;
  uint16_t threads = 1;
  int idle_ms = 5000;

  mutable std::mutex mutex;
  bool stopped = false;
  std::string bound_address;
  uint16_t bound_port = 0;

  // Its handlers (and the connections they own) go before the members above.
  asio::io_context ioc;
  std::unique_ptr<tcp::acceptor> acceptor;  // from Listen()
};

namespace {

// One upgraded connection: reads messages in a loop, writes its queue one
// message at a time, all on its strand.
class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(tcp::socket socket, const WebSocketRoute& route, std::shared_ptr<SendGate> gate)
      : ws_(std::move(socket)), route_(route), handle_(std::make_shared<Handle>()) {
    handle_->gate = std::move(gate);
  }

  void Start(http::request<http::string_body> req) {
    handle_->session = weak_from_this();
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(route_.max_message);
    ws_.async_accept(req, [self = shared_from_this()](beast::error_code ec) { self->OnAccept(ec); });
  }

 private:
  struct Item {
    std::string text;
    bool close = false;
    std::function<void()> done;
  };

  class Handle : public WebSocketConnection {
   public:
    void Send(std::string text) override { Post(Item{std::move(text), false, nullptr}); }
    void Close(std::string reason, std::function<void()> done) override {
      Post(Item{std::move(reason), true, std::move(done)});
    }

    std::weak_ptr<WsSession> session;
    std::shared_ptr<SendGate> gate;

   private:
    void Post(Item item) {
      std::lock_guard<std::mutex> lock(gate->mutex);
      if (!gate->open) return;
      auto self = session.lock();
      if (!self) return;
      asio::post(self->ws_.get_executor(),
                 [self, item = std::move(item)]() mutable { self->Enqueue(std::move(item)); });
    }
  };

  void OnAccept(beast::error_code ec) {
    if (ec) return;
    opened_ = true;
    if (route_.on_open) route_.on_open(handle_);
    Read();
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) {
      if (!own_reason_.empty() || closing_) {
        Finish(own_reason_);
      } else if (ec == websocket::error::closed) {
        Finish(std::string(ws_.reason().reason.c_str()));
      } else {
        Finish(ec.message());
      }
      return;
    }
    const std::string data = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (route_.on_message) route_.on_message(handle_, data, !ws_.got_text());
    Read();
  }

  void Enqueue(Item item) {
    if (closing_ || finished_ || !opened_) {
      if (item.close && item.done) item.done();
      return;
    }
    if (item.close) closing_ = true;
    queue_.push_back(std::move(item));
    if (queue_.size() == 1) WriteFront();
  }

  void WriteFront() {
    Item& item = queue_.front();
    if (item.close) {
      own_reason_ = item.text;
      websocket::close_reason reason(websocket::close_code::normal);
      reason.reason = item.text;
      ws_.async_close(reason, [self = shared_from_this()](beast::error_code) {
        auto done = std::move(self->queue_.front().done);
        self->queue_.clear();
        if (done) done();
      });
      return;
    }
    ws_.text(true);
    ws_.async_write(asio::buffer(item.text), [self = shared_from_this()](beast::error_code ec, size_t) {
      self->queue_.pop_front();
      if (ec) {
        // The read side reports the end; what is queued is dropped.
        for (auto& rest : self->queue_)
          if (rest.done) rest.done();
        self->queue_.clear();
        return;
      }
      if (!self->queue_.empty()) self->WriteFront();
    });
  }

  void Finish(const std::string& reason) {
    if (finished_) return;
    finished_ = true;
    if (opened_ && route_.on_close) route_.on_close(handle_, reason);
  }

  websocket::stream<beast::tcp_stream> ws_;
  const WebSocketRoute& route_;
  std::shared_ptr<Handle> handle_;
  beast::flat_buffer buffer_;
  std::deque<Item> queue_;
  std::string own_reason_;
  bool opened_ = false;
  bool closing_ = false;
  bool finished_ = false;
};

// One connection: read a request, answer it, again while it keeps alive.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const WebServer::Impl& impl) : stream_(std::move(socket)), impl_(impl) {}

  void Start() { Read(); }

 private:
  void Read() {
    parser_.emplace();
    WebServer::Impl::LimitParser(*parser_);
    stream_.expires_after(std::chrono::milliseconds(impl_.idle_ms));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) {
      // A malformed request or one over the parser's limits gets 400; a clean
      // close, a cut message, a time-out or a socket error gets nothing.
      const bool parse_error = ec.category() == beast::http::make_error_code(http::error::end_of_stream).category() &&
                               ec != http::error::end_of_stream && ec != http::error::partial_message;
      if (parse_error) {
        Write(impl_.BadRequest());
      } else {
        Close();
      }
      return;
    }
    if (websocket::is_upgrade(parser_->get()) && Upgrade()) return;
    Write(impl_.Respond(parser_->get()));
  }

  // Hands the connection to its websocket route, or refuses it; false when
  // the path has no websocket route.
  bool Upgrade() {
    const std::string target(parser_->get().target());
    const auto found = impl_.ws_routes.find(target.substr(0, target.find('?')));
    if (found == impl_.ws_routes.end()) return false;
    std::optional<std::string> origin;
    const auto header = parser_->get().find(http::field::origin);
    if (header != parser_->get().end()) origin = std::string(header->value());
    if (found->second.accept_origin && !found->second.accept_origin(origin)) {
      Write(impl_.Refusal(http::status::forbidden));
      return true;
    }
    std::make_shared<WsSession>(stream_.release_socket(), found->second, impl_.gate)->Start(parser_->release());
    return true;
  }

  void Write(Response res) {
    res_ = std::make_shared<Response>(std::move(res));
    stream_.expires_after(std::chrono::milliseconds(impl_.idle_ms));
    http::async_write(stream_, *res_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec || !self->res_->keep_alive()) {
        self->Close();
        return;
      }
      self->Read();
    });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  const WebServer::Impl& impl_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<Response> res_;
};

void Accept(tcp::acceptor& acceptor, WebServer::Impl& impl) {
  acceptor.async_accept(asio::make_strand(impl.ioc), [&acceptor, &impl](beast::error_code ec, tcp::socket socket) {
    if (!ec) std::make_shared<Session>(std::move(socket), impl)->Start();
    if (acceptor.is_open()) Accept(acceptor, impl);
  });
}

}  // namespace

WebServer::WebServer() : impl_(std::make_unique<Impl>()) {}

WebServer::~WebServer() { Stop(); }

WebServer& WebServer::Route(const std::string& path, std::set<std::string> methods, Handler handler) {
  impl_->routes[path] = Impl::RouteEntry{std::move(methods), std::move(handler)};
  return *this;
}

WebServer& WebServer::WebSocket(const std::string& path, WebSocketRoute route) {
  impl_->ws_routes[path] = std::move(route);
  return *this;
}

WebServer& WebServer::Cors(const WebCors& cors) {
  impl_->cors = cors;
  return *this;
}

WebServer& WebServer::BindAddress(const std::string& address) {
  impl_->address = address;
  return *this;
}

WebServer& WebServer::Port(uint16_t port) {
  impl_->port = port;
  return *this;
}

WebServer& WebServer::Concurrency(uint16_t threads) {
  impl_->threads = threads == 0 ? 1 : threads;
  return *this;
}

WebServer& WebServer::IdleTimeoutMs(int ms) {
  impl_->idle_ms = ms;
  return *this;
}

uint16_t WebServer::concurrency() const { return impl_->threads; }

void WebServer::Listen() {
  Impl& impl = *impl_;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    if (impl.stopped || impl.acceptor) return;
  }
  beast::error_code ec;
  const auto address = asio::ip::make_address(impl.address, ec);
  if (ec) throw ToSystemError(ec, "address");
  auto acceptor = std::make_unique<tcp::acceptor>(impl.ioc);
  const tcp::endpoint endpoint(address, impl.port);
  acceptor->open(endpoint.protocol(), ec);
  if (ec) throw ToSystemError(ec, "open");
  acceptor->set_option(asio::socket_base::reuse_address(true), ec);
  acceptor->bind(endpoint, ec);
  if (ec) throw ToSystemError(ec, "bind");
  acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw ToSystemError(ec, "listen");
  std::lock_guard<std::mutex> lock(impl.mutex);
  const auto local = acceptor->local_endpoint(ec);
  impl.bound_address = local.address().to_string();
  impl.bound_port = local.port();
  impl.acceptor = std::move(acceptor);
}

void WebServer::Run() {
  Impl& impl = *impl_;
  Listen();
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    if (impl.stopped || !impl.acceptor) return;
  }
  tcp::acceptor& acceptor = *impl.acceptor;
  Accept(acceptor, impl);
  std::vector<std::thread> workers;
  for (uint16_t i = 1; i < impl.threads; ++i) workers.emplace_back([&impl] { impl.ioc.run(); });
  impl.ioc.run();
  for (auto& t : workers) t.join();
  beast::error_code ec;
  acceptor.close(ec);
  std::lock_guard<std::mutex> lock(impl.mutex);
  impl.bound_address.clear();
  impl.bound_port = 0;
}

void WebServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(impl_->gate->mutex);
    impl_->gate->open = false;
  }
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stopped = true;
  impl_->ioc.stop();
}

std::string WebServer::BoundAddress() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->bound_address;
}

uint16_t WebServer::BoundPort() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->bound_port;
}

std::string WebServer::HandleBytes(std::string_view bytes) const {
  std::ostringstream out;
  size_t offset = 0;
  while (offset < bytes.size()) {
    http::request_parser<http::string_body> parser;
    Impl::LimitParser(parser);
    parser.eager(true);
    for (;;) {
      beast::error_code ec;
      const size_t used = parser.put(asio::buffer(bytes.data() + offset, bytes.size() - offset), ec);
      offset += used;
      if (ec == http::error::need_more) {
        // The rest of the message has not arrived: a connection would wait.
        if (used == 0 || offset >= bytes.size()) return out.str();
        continue;
      }
      if (ec) {
        out << impl_->BadRequest();
        return out.str();
      }
      if (parser.is_done()) break;
      if (used == 0 || offset >= bytes.size()) return out.str();
    }
    const Response res = impl_->Respond(parser.get());
    out << res;
    if (!res.keep_alive()) break;
  }
  return out.str();
}

}  // namespace utils
