// The receiver's end of the mirror-video data: the kind the client will
// choose from the negotiated words. TCP: listens on the session's data
// channel, answers {"dataPort": p}, unpacks every frame (decryption with the
// session cipher, then the video packet header) and records it. UDP: a UDP
// pipe with a traversal, answering {"dataPort": p}; each start request's
// "authCode" is the KCP conversation. UDC: base pipes on the start request's
// "dataPid" and "cursorPid", with the capability, crypto, timestamp and
// sequence steps, and KCP when the video pipe is not reliable.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "receiver/receiver_service.h"
#include "vexa/context/cipher.h"
#include "vexa/context/context.h"

namespace vexa {
namespace v1 {
class BasePipe;
class Executor;
}
}  // namespace vexa

namespace testpeer {

class MirrorVideoDataEnd : public ReceiverService {
 public:
  enum class Kind { kTcp, kUdp, kUdc };

  struct Frame {
    std::vector<uint8_t> bytes;  // after decryption
    uint32_t seq = 0;
    uint64_t timestamp = 0;
    size_t wire_size = 0;        // the body behind the clear header, as sent
    std::chrono::steady_clock::time_point arrival;  // when it was unpacked
    int64_t capability_id = -1;  // "capabilityId", -1 when absent
  };

  struct Cursor {
    nlohmann::json meta;
    std::vector<uint8_t> bytes;
  };

  // The kind the client picks for these negotiated words and configurations.
  static Kind ChooseKind(const vexa::v1::Context& context);

  MirrorVideoDataEnd(std::string id, std::string partnerId, std::vector<std::string> features = {});
  ~MirrorVideoDataEnd() override;

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_id_; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Builds the unpacking chain afresh, as a receiver does for each start of
  // mirroring: the sender's new chain starts a new cipher stream and count.
  // The start request gives the UDP conversation or the UDC pipes.
  void RestartChain(const nlohmann::json& request = nlohmann::json());
  // With false, frames are counted and described but their bytes dropped.
  void SetKeepBytes(bool keep);
  // Appends the bytes of every later frame to the file.
  void SetDumpPath(const std::string& path);
  // Called with every later frame as it is unpacked, bytes included whatever
  // SetKeepBytes says, on the thread that unpacks it, before it is recorded; it
  // must not call SetFrameHook. Null removes it; once this returns, no call
  // of the old hook is under way.
  using FrameHook = std::function<void(const Frame&)>;
  void SetFrameHook(FrameHook hook);
  std::vector<Frame> Frames() const;
  // The frames from the first-th on.
  std::vector<Frame> FramesFrom(size_t first) const;
  size_t FrameCount() const;
  uint16_t DataPort() const;
  std::vector<vexa::v1::Context> Contexts() const;
  Kind GetKind() const;
  // The KCP conversations the UDP chains were built with, one per start.
  std::vector<uint32_t> Conversations() const;
  // Traversal datagrams that got past the line into the chain.
  size_t TraversalDatagrams() const;
  std::vector<Cursor> Cursors() const;
  // Whether the current UDC video pipe is reliable.
  bool Reliable() const;
  // Keeps the Io thread of the receiver's session busy until ReleaseLines
  // (or destruction), so that nothing is read from its lines and the
  // sender's writes back up. Hold only briefly: the session's heartbeats
  // and the executor's blocked-thread watch run on.
  void HoldLines();
  void ReleaseLines();

 private:
  void RunOnLoop(const std::function<void()>& task);
  void OnFrame(std::vector<uint8_t>&& data, const nlohmann::json& meta);
  void OnWireBody(size_t size);
  void BuildChain();  // loop thread
  void OnCursor(std::vector<uint8_t>&& data, const nlohmann::json& meta);

  const std::string id_;
  const std::string partner_id_;
  const std::vector<std::string> features_;
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::atomic<bool> ending_{false};
  std::thread thread_;
  std::unique_ptr<vexa::v1::BasePipe> pipe_;  // loop thread only
  std::unique_ptr<vexa::v1::BasePipe> cursor_pipe_;  // loop thread only
  vexa::v1::Context context_;                       // loop thread only
  Kind kind_ = Kind::kTcp;                          // guarded by mutex_
  uint32_t conv_ = 0;                               // loop thread only
  bool reliable_ = true;                            // guarded by mutex_
  std::vector<uint32_t> conversations_;
  size_t traversal_datagrams_ = 0;
  std::vector<Cursor> cursors_;
  vexa::v1::Executor* executor_ = nullptr;  // the one Launch ran on
  mutable std::mutex mutex_;
  std::vector<Frame> frames_;
  std::vector<size_t> wire_sizes_;
  std::mutex hook_mutex_;
  FrameHook frame_hook_;  // guarded by hook_mutex_
  std::vector<vexa::v1::Context> contexts_;
  std::string dump_path_;
  bool keep_bytes_ = true;
  std::shared_ptr<std::promise<void>> hold_;  // guarded by mutex_
  uint16_t port_ = 0;
  vexa::v1::Cipher cipher_;  // loop thread

  class WireProbe;
  class LineProbe;
};

}  // namespace testpeer
