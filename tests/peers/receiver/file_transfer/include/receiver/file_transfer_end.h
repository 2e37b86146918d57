// A scripted "file_transfer.receiver" for the file-transfer tests. At launch
// it opens a control pipe and a data pipe (a UDC pipe with "udc", else a TCP
// server pipe) and answers with their ids or port, or with a text the test
// sets. Its data chain reads the packet header with code of its own. It
// records every control message, data packet and the first raw bytes of a
// TCP line; in auto mode it accepts offers, writes the slices to a directory
// and judges each file by its own MD5. One session at a time.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"

namespace vexa {
namespace v1 {
class BasePipe;
class ControlPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class EndDigest;

// One data packet as the end's header code read it.
struct FilePacketRecord {
  uint16_t version = 0;
  uint16_t fid = 0;
  uint8_t type = 0;
  uint8_t reserved = 0;
  // The header's length field; on a UDC pipe it counts the pipe's feedback
  // byte in front of the slice.
  uint16_t length = 0;
  std::array<uint8_t, 8> reserved2{};
  // Payload bytes delivered.
  size_t size = 0;
  // The payload for type 0 packets; sizes only for slices.
  std::string session_id;
};

// A file the end offers in its sending role.
struct OfferedFile {
  std::string filepath;  // as announced
  uint64_t size = 0;     // as announced
  uint16_t fid = 0;
  std::string source;  // the local file whose bytes go out ("" : filepath)
};

// How the sending role lies about a file.
struct SendOptions {
  bool lower_case_md5 = false;
  size_t extra_slices = 0;    // type-1 slices of 40960 bytes after the file
  uint8_t type_override = 0;  // every packet of this type instead
  uint16_t fid_override = 0;  // every packet under this fid instead
  bool interleave = false;    // the accepted files' slices in turn, one each
};

class FileTransferEnd : public ReceiverService {
 public:
  enum class Role { kReceiver, kSender };

  // features: what the end announces; dir: where accepted files go ("" to
  // keep nothing). As kSender it plays "file_transfer.sender": it opens the
  // client's "messagePipeId" and "dataPid", or announces "transferPort".
  FileTransferEnd(std::vector<std::string> features, std::string dir = "", Role role = Role::kReceiver);
  ~FileTransferEnd() override;

  std::string GetId() const override {
    return role_ == Role::kReceiver ? "file_transfer.receiver" : "file_transfer.sender";
  }
  std::string GetPartnerId() const override {
    return role_ == Role::kReceiver ? "file_transfer.sender" : "file_transfer.receiver";
  }
  std::string GetVersionName() const override { return "R.1.13.2-5a9708"; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Rewrites the launch answer: gets the normal one, returns the text sent.
  void SetAnswer(std::function<std::string(const nlohmann::json&)> rewrite);
  // Auto mode: answer offers with 100 (all offered paths, or accept_list in
  // its order) and files with 203 or 202.
  void SetAutoAccept(bool on, std::optional<std::vector<std::string>> accept_list = std::nullopt);
  void SetAutoVerdict(bool on);

  // Any control message (not on the receiver's thread).
  void SendControl(uint32_t id, const nlohmann::json& content);
  // A packet with the end's header on the data pipe.
  void SendData(uint16_t fid, uint8_t type, const std::vector<uint8_t>& payload);
  // Bytes handed to the line as they are, below the end's chain: one unit of
  // a UDC pipe, or the next bytes of a TCP line.
  void SendWire(const std::vector<uint8_t>& unit);

  // Sending role: message 1 for these files; with auto send, the accepted
  // ones then go as 40960-byte slices followed by message 200.
  void Offer(const std::vector<OfferedFile>& files);
  void SetAutoSend(bool on, SendOptions options = {});
  // Slices and message 200 of one offered file now.
  void SendFile(uint16_t fid, const SendOptions& options = {});

  // The launch text the client gave and the answer that went.
  std::string LaunchText() const;
  std::string Answer() const;
  std::string DataNodes() const;
  // Control messages received, in order.
  std::vector<ReceivedMessage> Messages() const;
  std::vector<nlohmann::json> MessagesOf(uint32_t id) const;
  std::vector<FilePacketRecord> Packets() const;
  std::vector<FilePacketRecord> PacketsOf(uint16_t fid) const;
  // The first bytes that came in below the data chain (at most 256): the raw
  // stream of a TCP line, or the units of a UDC pipe one after the other.
  std::vector<uint8_t> FirstBytes() const;
  // Where an accepted file of this peer path lands.
  std::string SavedPath(const std::string& filepath) const;
  // Fid of an offered path (0 when not offered).
  uint16_t OfferedFid(const std::string& filepath) const;

  bool WaitForMessages(uint32_t id, size_t count = 1,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  bool WaitForPackets(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  struct Incoming {
    std::string filepath;
    std::unique_ptr<std::ofstream> out;
    bool complete = false;
    std::string source_md5;
    bool judged = false;
    std::shared_ptr<EndDigest> digest;
  };

  void OnMessage(uint32_t id, const nlohmann::json& content);
  void OnPacket(const FilePacketRecord& header, std::vector<uint8_t>&& payload);
  void RecordFirstBytes(const std::vector<uint8_t>& bytes);
  // Sends the verdict once size and digest are both in.
  void Judge(uint16_t fid);
  void Send(uint32_t id, const nlohmann::json& content);
  // Runs the task on the end's executor and waits; nothing before set-up.
  void ExecOnEnd(const char* tag, std::function<void()> task);
  void SendFileOnCore(uint16_t fid, const SendOptions& options);
  void SendInterleavedOnCore(const std::vector<uint16_t>& fids);
  void LaunchSender(const vexa::v1::Context& context, const std::string& text, nlohmann::json& answer);
  void SetupDataChain(const vexa::v1::Context& context);

  friend class EndWireProbe;

  const std::vector<std::string> features_;
  const std::string dir_;
  const Role role_;

  mutable std::mutex mutex_;
  std::function<std::string(const nlohmann::json&)> rewrite_;
  bool auto_accept_ = false;
  bool auto_verdict_ = false;
  std::optional<std::vector<std::string>> accept_list_;
  std::string launch_text_;
  std::string answer_;
  std::string data_nodes_;
  std::vector<ReceivedMessage> messages_;
  std::vector<FilePacketRecord> packets_;
  std::vector<uint8_t> first_bytes_;
  std::map<std::string, uint16_t> offered_;
  std::map<uint16_t, OfferedFile> outgoing_;
  bool auto_send_ = false;
  SendOptions send_options_;
  vexa::v1::Executor* executor_ = nullptr;

  // Receiver's Core only.
  std::unique_ptr<vexa::v1::ControlPipe> control_;
  std::unique_ptr<vexa::v1::BasePipe> data_;
  std::map<uint16_t, Incoming> incoming_;
};

}  // namespace testpeer
