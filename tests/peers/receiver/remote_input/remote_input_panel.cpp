#include "receiver/remote_input_panel.h"

#include <algorithm>
#include <array>
#include <future>
#include <thread>
#include <utility>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>

#include "testsupport/wait.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

using json = nlohmann::json;

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

std::vector<uint8_t> Header(uint8_t type, uint16_t size) {
  std::vector<uint8_t> b{type, static_cast<uint8_t>(~type)};
  Put16(b, size);
  b.insert(b.end(), 4, 0);
  return b;
}

}  // namespace

// Records every message with its "idDesc", then reads it as the default
// converter does.
class RemoteInputPanel::RecordingConverter : public vexa::v1::ControlPipe::IConverter {
 public:
  explicit RecordingConverter(RemoteInputPanel& owner) : owner_(owner) {}
  std::string Dump(uint32_t id, const json& payload) override { return inner_.Dump(id, payload); }
  std::pair<uint32_t, json> Parse(const std::string& text) override {
    auto result = inner_.Parse(text);
    const json whole = json::parse(text, nullptr, false);
    Message message;
    message.id = result.first;
    message.content = result.second;
    if (whole.is_object() && whole.contains("idDesc") && whole["idDesc"].is_string()) {
      message.desc = whole["idDesc"].get<std::string>();
    }
    owner_.Record(std::move(message));
    return result;
  }

 private:
  RemoteInputPanel& owner_;
  vexa::v1::IdContentConverter inner_;
};

// A UDP socket on 127.0.0.1 with a thread of its own.
class RemoteInputPanel::UdpEnd {
 public:
  UdpEnd() : work_(asio::make_work_guard(io_)), socket_(io_) {
    socket_.open(asio::ip::udp::v4());
    socket_.bind(asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    port_ = socket_.local_endpoint().port();
    Arm();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~UdpEnd() {
    asio::post(io_, [this] {
      std::error_code ignored;
      socket_.close(ignored);
      work_.reset();
    });
    thread_.join();
  }

  uint16_t Port() const { return port_; }
  std::vector<std::vector<uint8_t>> Datagrams() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return datagrams_;
  }
  uint16_t SenderPort() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sender_.port();
  }
  // To the port on 127.0.0.1, or to the last sender with port 0.
  bool SendTo(uint16_t port, const std::vector<uint8_t>& bytes) {
    std::promise<bool> done;
    asio::post(io_, [&] {
      asio::ip::udp::endpoint target;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        target = port != 0 ? asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), port) : sender_;
      }
      if (target.port() == 0) {
        done.set_value(false);
        return;
      }
      std::error_code ec;
      socket_.send_to(asio::buffer(bytes), target, 0, ec);
      done.set_value(!ec);
    });
    return done.get_future().get();
  }

 private:
  void Arm() {
    socket_.async_receive_from(asio::buffer(buffer_), from_, [this](const std::error_code& ec, size_t size) {
      if (ec) return;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        datagrams_.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
        sender_ = from_;
      }
      Arm();
    });
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::ip::udp::socket socket_;
  uint16_t port_ = 0;
  std::array<uint8_t, 65536> buffer_{};
  asio::ip::udp::endpoint from_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::vector<uint8_t>> datagrams_;
  asio::ip::udp::endpoint sender_;
};

RemoteInputPanel::RemoteInputPanel(std::vector<std::string> features) : features_(std::move(features)) {}

RemoteInputPanel::~RemoteInputPanel() {
  control_pipe_.reset();
  data_pipe_.reset();
  udp_.reset();
}

std::string RemoteInputPanel::InitSession(const std::string&, const vexa::v1::Context& context) {
  executor_ = vexa::v1::Executor::Current();
  DropPipes();
  auto udc = context.GetUdc();
  uint32_t ctrl_pid = 0;
  uint32_t data_pid = 0;
  uint16_t listen_port = 0;
  if (udc) {
    ctrl_pid = udc->GeneratePid();
    data_pid = udc->GeneratePid();
    control_pipe_ = udc->CreateControlPipe(ctrl_pid, std::make_unique<RecordingConverter>(*this));
    if (control_pipe_) {
      control_pipe_->Register(0u, [this](const json&) { OnStartRequest(); });
      control_pipe_->Register(2u, [this](const json&) { OnStopRequest(); });
    }
    if (context.CheckFeature("udc")) {
      data_pipe_ = udc->CreateDataPipe(data_pid, "input", vexa::v1::Requirement{false, 3, -1});
      if (data_pipe_ && context.CheckFeature("crypto")) {
        data_pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context.GetCipher(), true);
      }
    } else {
      udp_.reset();
      udp_ = std::make_unique<UdpEnd>();
      listen_port = udp_->Port();
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  json answer{{"listenPort", listen_port}, {"ctrlPid", ctrl_pid}, {"dataPid", data_pid}};
  answer.merge_patch(answer_patch_);
  answer_ = raw_answer_ ? *raw_answer_ : answer.dump();
  return answer_;
}

bool RemoteInputPanel::SetupSession(const std::string&, const std::string& config) {
  const json info = json::parse(config, nullptr, false);
  std::lock_guard<std::mutex> lock(mutex_);
  init_texts_.push_back(config);
  data_port_ = info.is_object() && info.contains("data_port") && info["data_port"].is_number_unsigned()
                   ? static_cast<uint16_t>(info["data_port"].get<uint32_t>())
                   : 0;
  return true;
}

void RemoteInputPanel::Disconnect(const std::string&) {
  DropPipes();
  std::lock_guard<std::mutex> lock(mutex_);
  ++disconnects_;
}

void RemoteInputPanel::Shutdown() { DropPipes(); }

// The UDP socket stays until the next session or the end, for its record.
void RemoteInputPanel::DropPipes() {
  control_pipe_.reset();
  data_pipe_.reset();
}

void RemoteInputPanel::SetRawAnswer(std::optional<std::string> text) {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_answer_ = std::move(text);
}

void RemoteInputPanel::SetAnswerPatch(json patch) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_patch_ = std::move(patch);
}

void RemoteInputPanel::SetStartAnswer(std::optional<json> content) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_answer_ = std::move(content);
}

void RemoteInputPanel::SetStopAnswer(bool answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  stop_answer_ = answer;
}

void RemoteInputPanel::OnStartRequest() {
  std::optional<json> answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answer = start_answer_;
  }
  if (answer && control_pipe_) control_pipe_->Send(100u, "StartReply", *answer);
}

void RemoteInputPanel::OnStopRequest() {
  bool answer = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answer = stop_answer_;
  }
  if (answer && control_pipe_) control_pipe_->Send(102u, "StopReply", nullptr);
}

void RemoteInputPanel::Send(uint32_t id, const json& content, const std::string& desc) {
  if (!executor_) return;
  executor_->Exec("RemoteInputPanel::Send", [this, id, &content, &desc] {
    if (control_pipe_) control_pipe_->Send(id, desc, content);
  });
}

bool RemoteInputPanel::SendInput(const std::vector<uint8_t>& bytes) {
  if (!executor_) return false;
  return executor_->Exec("RemoteInputPanel::SendInput", [this, &bytes] {
    if (data_pipe_) {
      data_pipe_->ForceSend(bytes, json::object());
      return true;
    }
    if (!udp_) return false;
    uint16_t port = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      port = data_port_;
    }
    return udp_->SendTo(port, bytes);
  });
}

void RemoteInputPanel::Record(Message message) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(std::move(message));
}

std::vector<RemoteInputPanel::Message> RemoteInputPanel::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

size_t RemoteInputPanel::Count(uint32_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<size_t>(
      std::count_if(messages_.begin(), messages_.end(), [id](const Message& m) { return m.id == id; }));
}

bool RemoteInputPanel::WaitForMessage(uint32_t id, size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return Count(id) >= count; }, limit);
}

std::vector<std::string> RemoteInputPanel::InitTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return init_texts_;
}

std::string RemoteInputPanel::Answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answer_;
}

std::vector<std::vector<uint8_t>> RemoteInputPanel::Datagrams() const {
  return udp_ ? udp_->Datagrams() : std::vector<std::vector<uint8_t>>{};
}

uint16_t RemoteInputPanel::UdpPort() const { return udp_ ? udp_->Port() : 0; }

uint16_t RemoteInputPanel::MacPort() const { return udp_ ? udp_->SenderPort() : 0; }

int RemoteInputPanel::Disconnects() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return disconnects_;
}

std::vector<uint8_t> RemoteInputPanel::MousePacket(uint16_t x, uint16_t y, uint16_t status) {
  auto b = Header(0, 14);
  Put16(b, x);
  Put16(b, y);
  Put16(b, status);
  return b;
}

std::vector<uint8_t> RemoteInputPanel::WheelPacket(int16_t delta) {
  auto b = Header(1, 10);
  Put16(b, static_cast<uint16_t>(delta));
  return b;
}

std::vector<uint8_t> RemoteInputPanel::TouchPacket(uint32_t id, uint16_t x, uint16_t y, uint8_t status) {
  auto b = Header(2, 24);
  Put16(b, static_cast<uint16_t>(id >> 16));
  Put16(b, static_cast<uint16_t>(id));
  Put16(b, x);
  Put16(b, y);
  b.push_back(status);
  b.push_back(0);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, 0);
  return b;
}

std::vector<uint8_t> RemoteInputPanel::KeyboardPacket(uint16_t code, uint8_t status) {
  auto b = Header(3, 12);
  Put16(b, code);
  b.push_back(status);
  b.push_back(0);
  return b;
}

std::vector<uint8_t> RemoteInputPanel::Concat(const std::vector<std::vector<uint8_t>>& packets) {
  std::vector<uint8_t> out;
  for (const auto& p : packets) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace testpeer
