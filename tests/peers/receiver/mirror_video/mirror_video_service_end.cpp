#include "receiver/mirror_video_service_end.h"

#include <future>
#include <utility>

#include <asio/post.hpp>

#include "mirror_video/client/message_id.h"
#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/message_packet.h"
#include "mirror_video/data/pipe_node/message_convert_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"
#include "vexa/network/udc/message_pipe.h"

namespace testpeer {

namespace {

using json = nlohmann::json;
constexpr uint32_t kUnreadable = 0xFFFFFFFF;

json DefaultSetup() {
  const video_common::Capability full{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};
  return json{{"capabilities", json::array({json(full)})}};
}

}  // namespace

// Records every text it reads, then parses it as the client's converter
// would write it.
class MirrorVideoServiceEnd::Recorder : public vexa::v1::ControlPipe::IConverter {
 public:
  explicit Recorder(MirrorVideoServiceEnd& owner) : owner_(owner) {}
  std::string Dump(uint32_t id, const json& payload) override { return inner_.Dump(id, payload); }
  std::pair<uint32_t, json> Parse(const std::string& text) override {
    Message message;
    message.raw = json::parse(text, nullptr, false);
    if (message.raw.is_discarded()) message.raw = nullptr;
    try {
      auto parsed = inner_.Parse(text);
      message.id = parsed.first;
      message.content = parsed.second;
      owner_.Record(std::move(message));
      owner_.OnMessage(parsed.first, parsed.second);
      return parsed;
    } catch (const json::exception&) {
      message.id = kUnreadable;
      message.content = json{{"raw", text}};
      owner_.Record(std::move(message));
      throw;
    }
  }

 private:
  MirrorVideoServiceEnd& owner_;
  vexa::v1::IdMessageConverter inner_;
};

// Nearest the line on the command connection: sees the stream as it came.
class MirrorVideoServiceEnd::CommandTap : public vexa::v1::LinkedPipeNode {
 public:
  explicit CommandTap(MirrorVideoServiceEnd& owner) : owner_(owner) {}
  std::string GetName() const override { return "Command tap"; }
  void Pack(const std::vector<uint8_t>& data, json&& meta) override {
    if (next_) next_->Pack(data, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, json&& meta) override {
    {
      std::lock_guard<std::mutex> lock(owner_.mutex_);
      owner_.command_bytes_.insert(owner_.command_bytes_.end(), data.begin(), data.end());
    }
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
  }

 private:
  MirrorVideoServiceEnd& owner_;
};

MirrorVideoServiceEnd::MirrorVideoServiceEnd(Options options)
    : options_(std::move(options)),
      start_reply_(options_.start_reply),
      data_(std::make_shared<MirrorVideoDataEnd>("video_mirror.s", "video_mirror.c")),
      guard_(asio::make_work_guard(io_)) {
  thread_ = std::thread([this] { io_.run(); });
}

MirrorVideoServiceEnd::~MirrorVideoServiceEnd() {
  RunOnLoop([this] { control_.reset(); });
  guard_.reset();
  thread_.join();
}

void MirrorVideoServiceEnd::RunOnLoop(const std::function<void()>& task) {
  std::promise<void> done;
  asio::post(io_, [&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

void MirrorVideoServiceEnd::Record(Message message) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(std::move(message));
}

std::string MirrorVideoServiceEnd::Launch(const std::string& sessionId, const vexa::v1::Context& context,
                                          const std::string& text) {
  const json init = json::parse(text, nullptr, false);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inits_.push_back(init.is_discarded() ? json() : init);
    launch_features_.push_back(context.GetFeatures());
  }
  json answer = options_.setup.is_null() ? DefaultSetup() : options_.setup;
  const json data = json::parse(data_->Launch(sessionId, context, text), nullptr, false);
  if (data.is_object()) answer.update(data);

  auto udc = context.GetUdc();
  std::unique_ptr<vexa::v1::BasePipe> command;
  std::unique_ptr<vexa::v1::MessagePipe> message;
  if (udc && options_.command_port) {
    auto server = udc->CreatePipeWithTcpServer(io_);
    if (server.first) {
      command = std::move(server.first);
      answer["cmdPort"] = server.second;
    }
  } else if (udc && context.CheckFeature("postman") && init.is_object() && init.contains("messagePid") &&
             init["messagePid"].is_number_unsigned()) {
    message = udc->CreateMessagePipe(init["messagePid"].get<uint32_t>(), io_);
  }
  if (options_.cmd_port_value) answer["cmdPort"] = *options_.cmd_port_value;

  RunOnLoop([this, &command, &message] {
    control_.reset();
    if (command) {
      command->AppendNode<vexa::video::MessageConvertPipeNode>();
      command->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::video::MessagePacket, true>>("Message Packet");
      command->AppendNode<CommandTap>(*this);
      control_ = std::make_unique<vexa::v1::ControlPipe>(std::move(command), std::make_unique<Recorder>(*this));
    } else if (message) {
      control_ = std::make_unique<vexa::v1::ControlPipe>(std::move(message), std::make_unique<Recorder>(*this));
    }
    if (!control_) return;
    // The client's own messages; the recorder has seen them already.
    for (uint32_t id : {1u, 3u, 4u}) control_->Register(id, [](const json&) {});
  });
  const std::string reply = answer.dump();
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(reply);
  return reply;
}

void MirrorVideoServiceEnd::OnMessage(uint32_t id, const json& content) {
  if (id != static_cast<uint32_t>(vexa::video::MessageId::kClientStartRequest)) return;
  // Each start builds a new sending chain: a new cipher stream and count,
  // and for UDP and UDC a new conversation or new pipes.
  data_->RestartChain(content);
  json reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reply = start_reply_;
  }
  if (!reply.is_null() && control_) control_->Send(vexa::video::MessageId::kClientStartReply, reply);
}

void MirrorVideoServiceEnd::SetStartReply(const json& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_reply_ = reply;
}

void MirrorVideoServiceEnd::Stop(const std::string& sessionId) {
  RunOnLoop([this] { control_.reset(); });
  data_->Stop(sessionId);
}

bool MirrorVideoServiceEnd::Send(uint32_t id, const json& content) {
  bool sent = false;
  RunOnLoop([&] {
    if (!control_) return;
    control_->Send(id, vexa::video::ToString(static_cast<vexa::video::MessageId>(id)), content);
    sent = true;
  });
  return sent;
}

std::vector<MirrorVideoServiceEnd::Message> MirrorVideoServiceEnd::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<uint32_t> MirrorVideoServiceEnd::Ids() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<uint32_t> ids;
  for (const auto& m : messages_) ids.push_back(m.id);
  return ids;
}

size_t MirrorVideoServiceEnd::Count(uint32_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& m : messages_) n += m.id == id ? 1 : 0;
  return n;
}

std::vector<uint8_t> MirrorVideoServiceEnd::CommandBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return command_bytes_;
}

std::vector<json> MirrorVideoServiceEnd::InitTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return inits_;
}

std::vector<std::string> MirrorVideoServiceEnd::Answers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_;
}

std::vector<std::vector<std::string>> MirrorVideoServiceEnd::LaunchFeatures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return launch_features_;
}

std::vector<std::vector<DecodedPicture>> MirrorVideoServiceEnd::DecodeFramesFrom(size_t first) const {
  std::vector<std::vector<DecodedPicture>> out;
  auto decoder = TestVideoDecoder::Create("h264");
  if (!decoder) return out;
  for (const auto& frame : data_->FramesFrom(first)) {
    std::vector<DecodedPicture> pictures;
    decoder->Decode(frame.bytes.data(), frame.bytes.size(), &pictures);
    out.push_back(std::move(pictures));
  }
  std::vector<DecodedPicture> rest;
  decoder->Flush(&rest);
  if (!out.empty()) {
    for (auto& p : rest) out.back().push_back(std::move(p));
  }
  return out;
}

bool MirrorVideoServiceEnd::LatestPicture(DecodedPicture* out) {
  std::lock_guard<std::mutex> lock(latest_mutex_);
  if (!latest_decoder_) latest_decoder_ = TestVideoDecoder::Create("h264");
  if (!latest_decoder_) return false;
  for (const auto& frame : data_->FramesFrom(latest_decoded_)) {
    ++latest_decoded_;
    size_t count = 0;
    DecodedPicture picture;
    latest_decoder_->DecodeUnit(frame.bytes.data(), frame.bytes.size(), &count, &picture);
    if (count > 0) latest_ = std::move(picture);
  }
  if (!latest_) return false;
  *out = *latest_;
  return true;
}

}  // namespace testpeer
