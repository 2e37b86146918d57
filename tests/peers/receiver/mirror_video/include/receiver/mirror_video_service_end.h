// The receiver's "video_mirror.s": reads the client's init text, opens the
// control pipe on "messagePid" (or listens for the command connection and
// answers "cmdPort"), answers the setup with the capabilities, the TCP data
// end's "dataPort" and any further keys, records every control message,
// answers each start request with a start reply and keeps the frames for
// decoding. Its pipes run on a loop thread of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "receiver/mirror_video_data_end.h"
#include "receiver/receiver_service.h"
#include "test_video_decoder.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}
}  // namespace vexa

namespace testpeer {

struct MirrorVideoServiceOptions {
  // Offered words: by default no "udc", "udp" or "multicast", so TCP; the
  // data end follows whichever kind the client will pick.
  std::vector<std::string> features = {"crypto", "cursor_size_optimize", "dynamic_capability", "nat",
                                       "pipeline_priority_v2", "postman", "seq", "standalone_cursor"};
  nlohmann::json config_info = {{"tcpFirst", false}, {"tcpEnabled", true}};
  // The setup answer's keys besides "dataPort" and "cmdPort"; null: the
  // full capability H264, NV12, 1920 x 1080, 60.
  nlohmann::json setup;
  // Listen for the command connection and answer its port as "cmdPort".
  bool command_port = false;
  // Answered as "cmdPort" in place of the real port.
  std::optional<int64_t> cmd_port_value;
  // Sent as 256 for every start request; null: no answer.
  nlohmann::json start_reply = {{"resultType", 0}, {"screenWidth", 1920}, {"screenHeight", 1080}};
};

class MirrorVideoServiceEnd : public ReceiverService {
 public:
  using Options = MirrorVideoServiceOptions;

  struct Message {
    uint32_t id = 0;
    nlohmann::json content;
    nlohmann::json raw;  // the text as it arrived; null when unreadable
  };

  explicit MirrorVideoServiceEnd(Options options = Options());
  ~MirrorVideoServiceEnd() override;

  std::string GetId() const override { return "video_mirror.s"; }
  std::string GetPartnerId() const override { return "video_mirror.c"; }
  std::vector<std::string> GetFeatures() const override { return options_.features; }
  nlohmann::json GetConfigInfo() const override { return options_.config_info; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Replaces Options::start_reply for later start requests.
  void SetStartReply(const nlohmann::json& reply);
  // Any id and content on the control pipe; false without one.
  bool Send(uint32_t id, const nlohmann::json& content);
  std::vector<Message> Messages() const;
  std::vector<uint32_t> Ids() const;
  size_t Count(uint32_t id) const;
  // The client's init texts, parsed, one per launch.
  std::vector<nlohmann::json> InitTexts() const;
  std::vector<std::string> Answers() const;
  // The enabled features of the launches.
  std::vector<std::vector<std::string>> LaunchFeatures() const;

  // The bytes that arrived on the command connection, as they travelled.
  std::vector<uint8_t> CommandBytes() const;

  MirrorVideoDataEnd& Data() { return *data_; }
  // Every received frame through one H.264 decoder: the pictures each one
  // completed (the last also gets what the flush gives).
  std::vector<std::vector<DecodedPicture>> DecodeFrames() const { return DecodeFramesFrom(0); }
  // The same from frame first on, with a decoder of its own: first must be a
  // key frame. Keeps only those frames' pictures in memory.
  std::vector<std::vector<DecodedPicture>> DecodeFramesFrom(size_t first) const;
  // The newest picture of the frames so far, false before the first. One
  // decoder goes on across calls, so each frame is decoded once.
  bool LatestPicture(DecodedPicture* out);

 private:
  class Recorder;
  class CommandTap;
  void RunOnLoop(const std::function<void()>& task);
  void OnMessage(uint32_t id, const nlohmann::json& content);  // loop thread
  void Record(Message message);

  const Options options_;
  nlohmann::json start_reply_;  // guarded by mutex_
  std::shared_ptr<MirrorVideoDataEnd> data_;
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::thread thread_;
  std::unique_ptr<vexa::v1::ControlPipe> control_;  // loop thread only
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<uint8_t> command_bytes_;
  std::vector<nlohmann::json> inits_;
  std::vector<std::string> answers_;
  std::vector<std::vector<std::string>> launch_features_;
  std::mutex latest_mutex_;
  std::unique_ptr<TestVideoDecoder> latest_decoder_;  // guarded by latest_mutex_
  size_t latest_decoded_ = 0;                         // frames fed to it
  std::optional<DecodedPicture> latest_;
};

}  // namespace testpeer
