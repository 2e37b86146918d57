// The receiver's end of the mirror-audio service ("audio_mirror.s"): reads
// the client's init text, answers with its codecs (and the ports of its UDP
// data and TCP command servers when the client's pipes are not on the
// unified data channel), builds the matching node chains, records every
// audio packet and control message, sends control messages, and turns the
// packets back into PCM (libopus) or an Ogg Opus file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"

namespace vexa {
namespace v1 {
class ControlPipe;
class DataPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class MirrorAudioEnd : public ReceiverService {
 public:
  struct Packet {
    uint32_t seq = 0;
    uint32_t timestamp = 0;
    std::vector<uint8_t> payload;  // decrypted
  };
  static constexpr uint16_t kPreSkip = 312;

  explicit MirrorAudioEnd(std::vector<std::string> features = {"fec", "postman", "udc", "crypto"},
                          nlohmann::json codecs = nlohmann::json::array({"opus"}));
  ~MirrorAudioEnd() override;

  std::string GetId() const override { return "audio_mirror.s"; }
  std::string GetPartnerId() const override { return "audio_mirror.c"; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // The "codec" of the answer; null leaves it out.
  void SetCodecs(nlohmann::json codecs);
  // Merged into the answer last; a null value removes the key.
  void SetAnswerPatch(nlohmann::json patch);
  // Runs on the data pipe's thread for every packet, after it is recorded.
  void SetOnPacket(std::function<void(const Packet&)> hook);
  // Keep payloads (true) or only count packets.
  void SetKeepPayloads(bool keep);

  // A control message to the client, sent on the receiver's Core thread.
  void Send(uint32_t id, const nlohmann::json& content);

  nlohmann::json InitInfo() const;
  std::string Answer() const;
  std::vector<vexa::v1::Context> Contexts() const;
  // The client's messages 1 and 2, in order.
  std::vector<ReceivedMessage> Messages() const;
  size_t MessageCount(uint32_t id) const;
  std::vector<Packet> Packets() const;
  size_t PacketCount() const;
  // Each datagram or chunk as the data and command servers received it.
  std::vector<std::vector<uint8_t>> DataWire() const;
  std::vector<uint8_t> CommandWire() const;
  std::string DataNodes() const;
  uint16_t DataPort() const;
  uint16_t CmdPort() const;
  int Stops() const;

  // 48 kHz interleaved PCM of every packet, in order; empty when a packet
  // does not decode.
  std::vector<int16_t> DecodePcm(uint32_t channels = 2) const;
  // RFC 7845: OpusHead and OpusTags pages, then the packets with granule
  // positions in 48 kHz samples; false when the file cannot be written.
  bool WriteOggOpus(const std::string& path, uint32_t channels = 2) const;

 private:
  class WireProbe;
  void OnPacket(std::vector<uint8_t>&& data, const nlohmann::json& meta);
  void OnMessage(uint32_t id, const nlohmann::json& content);
  void OnDataWire(const std::vector<uint8_t>& data);
  void OnCommandWire(const std::vector<uint8_t>& data);
  void DropPipes();  // receiver Core

  const std::vector<std::string> features_;
  vexa::v1::Executor* executor_ = nullptr;  // the receiver's, set in Launch
  std::unique_ptr<vexa::v1::DataPipe> data_pipe_;        // receiver Core
  std::unique_ptr<vexa::v1::ControlPipe> control_pipe_;  // receiver Core

  mutable std::mutex mutex_;
  nlohmann::json codecs_;
  nlohmann::json answer_patch_ = nlohmann::json::object();
  nlohmann::json init_info_;
  std::string answer_;
  std::vector<vexa::v1::Context> contexts_;
  std::vector<ReceivedMessage> messages_;
  std::vector<Packet> packets_;
  std::vector<std::vector<uint8_t>> data_wire_;
  std::vector<uint8_t> command_wire_;
  std::string data_nodes_;
  uint16_t data_port_ = 0;
  uint16_t cmd_port_ = 0;
  int stops_ = 0;
  bool keep_payloads_ = true;
  std::shared_ptr<std::function<void(const Packet&)>> on_packet_;
};

}  // namespace testpeer
