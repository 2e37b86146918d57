#include "receiver/mirror_audio_end.h"

#include <opus/opus.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>

#include "mirror_audio/data/audio_packet.h"
#include "mirror_audio/data/message_convert_pipe_node.h"
#include "mirror_audio/data/message_packet.h"
#include "mirror_audio/data/udp_packet.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/i_traversal.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

using json = nlohmann::json;

namespace {

constexpr std::chrono::nanoseconds kAnalyzerInterval = std::chrono::seconds(5);

bool Has(const std::vector<std::string>& features, const std::string& name) {
  return std::find(features.begin(), features.end(), name) != features.end();
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// The line's end of a chain: sees each datagram or chunk as it arrived.
class MirrorAudioEnd::WireProbe : public vexa::v1::LinkedPipeNode {
 public:
  WireProbe(MirrorAudioEnd& owner, bool data) : owner_(owner), data_(data) {}
  std::string GetName() const override { return "Wire probe"; }
  void Pack(const std::vector<uint8_t>& data, json&& meta) override {
    if (next_) next_->Pack(data, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, json&& meta) override {
    if (data_) {
      owner_.OnDataWire(data);
    } else {
      owner_.OnCommandWire(data);
    }
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
  }

 private:
  MirrorAudioEnd& owner_;
  const bool data_;
};

MirrorAudioEnd::MirrorAudioEnd(std::vector<std::string> features, json codecs)
    : features_(std::move(features)), codecs_(std::move(codecs)) {}

MirrorAudioEnd::~MirrorAudioEnd() {
  control_pipe_.reset();
  data_pipe_.reset();
}

std::string MirrorAudioEnd::Launch(const std::string&, const vexa::v1::Context& context, const std::string& text) {
  executor_ = vexa::v1::Executor::Current();
  DropPipes();
  json info = json::parse(text, nullptr, false);
  json codecs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    contexts_.push_back(context);
    init_info_ = info;
    codecs = codecs_;
  }
  json answer = json::object();
  if (!codecs.is_null()) answer["codec"] = codecs;
  auto udc = context.GetUdc();
  const auto features = context.GetFeatures();
  const bool udcFeature = Has(features, "udc");
  const bool fec = Has(features, "fec");
  const auto pid = [&info](const char* key) {
    return info.is_object() && info.contains(key) && info[key].is_number_unsigned() ? info[key].get<uint32_t>() : 0u;
  };
  uint16_t dataPort = 0;
  uint16_t cmdPort = 0;
  if (udc && udcFeature) {
    data_pipe_ = udc->CreateDataPipe(pid("dataPid"), "audio", vexa::v1::Requirement{false, 3, -1});
    if (data_pipe_) {
      if (Has(features, "crypto")) data_pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context.GetCipher(), true);
      data_pipe_->AppendNode<vexa::v1::TimestampPipeNode>();
      data_pipe_->AppendNode<vexa::v1::SequencePipeNode>(0u);
      data_pipe_->AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Audio", kAnalyzerInterval, 0u);
      if (fec) data_pipe_->AppendNode<vexa::v1::FecPipeNode>();
    }
  } else if (udc) {
    auto server = udc->CreatePipeWithUdpServer(nullptr);
    data_pipe_ = std::move(server.first);
    if (data_pipe_) {
      dataPort = server.second;
      answer["dataPort"] = dataPort;
      data_pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::audio::AudioPacket, true>>("Audio packet");
      data_pipe_->AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Audio", kAnalyzerInterval, 0u);
      if (fec) {
        data_pipe_->AppendNode<vexa::v1::FecPipeNode>();
        data_pipe_->AppendNode<vexa::audio::UdpPacketPipeNode>("Udp packet");
      }
    }
  }
  if (data_pipe_) {
    data_pipe_->AppendNode(std::make_shared<WireProbe>(*this, true));
    data_pipe_->Recv([this](std::vector<uint8_t>&& data, const json& meta) { OnPacket(std::move(data), meta); });
  }

  if (udc && Has(features, "postman")) {
    control_pipe_ = udc->CreateControlPipe(pid("ctrlPid"), std::make_unique<vexa::v1::IdMessageConverter>());
  } else if (udc) {
    auto server = udc->CreatePipeWithTcpServer(vexa::v1::Executor::GetCoreContext());
    if (server.first) {
      cmdPort = server.second;
      answer["cmdPort"] = cmdPort;
      server.first->AppendNode<vexa::audio::MessageConvertPipeNode>();
      server.first->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::audio::MessagePacket, true>>("Message packet");
      server.first->AppendNode(std::make_shared<WireProbe>(*this, false));
      control_pipe_ = std::make_unique<vexa::v1::ControlPipe>(std::move(server.first),
                                                             std::make_unique<vexa::v1::IdMessageConverter>());
    }
  }
  if (control_pipe_) {
    for (uint32_t id : {1u, 2u}) {
      control_pipe_->Register(id, [this, id](const json& content) { OnMessage(id, content); });
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  answer.merge_patch(answer_patch_);
  const std::string text_out = answer.dump();
  answer_ = text_out;
  data_nodes_ = data_pipe_ ? data_pipe_->GetNodesName() : std::string();
  data_port_ = dataPort;
  cmd_port_ = cmdPort;
  return text_out;
}

void MirrorAudioEnd::DropPipes() {
  control_pipe_.reset();
  data_pipe_.reset();
}

void MirrorAudioEnd::Stop(const std::string&) {
  DropPipes();
  std::lock_guard<std::mutex> lock(mutex_);
  ++stops_;
}

void MirrorAudioEnd::Send(uint32_t id, const json& content) {
  if (!executor_) return;
  executor_->Exec("MirrorAudioEnd::Send", [this, id, &content] {
    if (control_pipe_) control_pipe_->Send(id, "", content);
  });
}

void MirrorAudioEnd::OnPacket(std::vector<uint8_t>&& data, const json& meta) {
  Packet packet;
  packet.seq = meta.value("seq", 0u);
  packet.timestamp = static_cast<uint32_t>(meta.value("timestamp", uint64_t{0}));
  packet.payload = std::move(data);
  std::shared_ptr<std::function<void(const Packet&)>> hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hook = on_packet_;
    if (keep_payloads_) {
      packets_.push_back(packet);
    } else {
      packets_.push_back(Packet{packet.seq, packet.timestamp, {}});
    }
  }
  if (hook && *hook) (*hook)(packet);
}

void MirrorAudioEnd::OnMessage(uint32_t id, const json& content) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(ReceivedMessage{id, content, true});
}

void MirrorAudioEnd::OnDataWire(const std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (keep_payloads_) data_wire_.push_back(data);
}

void MirrorAudioEnd::OnCommandWire(const std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(mutex_);
  command_wire_.insert(command_wire_.end(), data.begin(), data.end());
}

void MirrorAudioEnd::SetCodecs(json codecs) {
  std::lock_guard<std::mutex> lock(mutex_);
  codecs_ = std::move(codecs);
}

void MirrorAudioEnd::SetAnswerPatch(json patch) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_patch_ = std::move(patch);
}

void MirrorAudioEnd::SetOnPacket(std::function<void(const Packet&)> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_packet_ = std::make_shared<std::function<void(const Packet&)>>(std::move(hook));
}

void MirrorAudioEnd::SetKeepPayloads(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keep_payloads_ = keep;
}

json MirrorAudioEnd::InitInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return init_info_;
}

std::string MirrorAudioEnd::Answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answer_;
}

std::vector<vexa::v1::Context> MirrorAudioEnd::Contexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contexts_;
}

std::vector<ReceivedMessage> MirrorAudioEnd::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

size_t MirrorAudioEnd::MessageCount(uint32_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<size_t>(
      std::count_if(messages_.begin(), messages_.end(), [id](const ReceivedMessage& m) { return m.id == id; }));
}

std::vector<MirrorAudioEnd::Packet> MirrorAudioEnd::Packets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return packets_;
}

size_t MirrorAudioEnd::PacketCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return packets_.size();
}

std::vector<std::vector<uint8_t>> MirrorAudioEnd::DataWire() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_wire_;
}

std::vector<uint8_t> MirrorAudioEnd::CommandWire() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return command_wire_;
}

std::string MirrorAudioEnd::DataNodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_nodes_;
}

uint16_t MirrorAudioEnd::DataPort() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_port_;
}

uint16_t MirrorAudioEnd::CmdPort() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cmd_port_;
}

int MirrorAudioEnd::Stops() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stops_;
}

std::vector<int16_t> MirrorAudioEnd::DecodePcm(uint32_t channels) const {
  const auto packets = Packets();
  int error = OPUS_OK;
  OpusDecoder* decoder = opus_decoder_create(48000, static_cast<int>(channels), &error);
  if (!decoder || error != OPUS_OK) return {};
  std::vector<int16_t> pcm;
  std::vector<int16_t> frame(5760 * channels);
  for (const auto& p : packets) {
    const int n = opus_decode(decoder, p.payload.data(), static_cast<opus_int32>(p.payload.size()), frame.data(), 5760,
                              0);
    if (n < 0) {
      pcm.clear();
      break;
    }
    pcm.insert(pcm.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(n * channels));
  }
  opus_decoder_destroy(decoder);
  return pcm;
}

bool MirrorAudioEnd::WriteOggOpus(const std::string& path, uint32_t channels) const {
  const auto packets = Packets();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  ogg_stream_state stream;
  if (ogg_stream_init(&stream, 0x41554449) != 0) return false;
  ogg_page page;
  const auto write_pages = [&out, &stream, &page](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.write(reinterpret_cast<const char*>(page.header), page.header_len);
      out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
  };

  std::vector<uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, static_cast<uint8_t>(channels)};
  PutLe16(head, kPreSkip);
  PutLe32(head, 48000);
  PutLe16(head, 0);  // output gain
  head.push_back(0);  // mapping family: mono or stereo
  const std::string vendor = "audio_mirror.s";
  std::vector<uint8_t> tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
  PutLe32(tags, static_cast<uint32_t>(vendor.size()));
  tags.insert(tags.end(), vendor.begin(), vendor.end());
  PutLe32(tags, 0);  // no user comments

  ogg_int64_t packetno = 0;
  const auto put = [&stream, &packetno](std::vector<uint8_t>& bytes, bool bos, bool eos, ogg_int64_t granule) {
    ogg_packet packet{};
    packet.packet = bytes.data();
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = bos ? 1 : 0;
    packet.e_o_s = eos ? 1 : 0;
    packet.granulepos = granule;
    packet.packetno = packetno++;
    ogg_stream_packetin(&stream, &packet);
  };
  // Each header packet on a page of its own.
  put(head, true, false, 0);
  write_pages(true);
  put(tags, false, false, 0);
  write_pages(true);

  ogg_int64_t granule = 0;
  bool ok = true;
  for (size_t i = 0; i < packets.size(); ++i) {
    std::vector<uint8_t> bytes = packets[i].payload;
    const int samples = opus_packet_get_nb_samples(bytes.data(), static_cast<opus_int32>(bytes.size()), 48000);
    if (samples < 0) {
      ok = false;
      break;
    }
    granule += samples;
    put(bytes, false, i + 1 == packets.size(), granule);
    write_pages(false);
  }
  write_pages(true);
  ogg_stream_clear(&stream);
  return ok && static_cast<bool>(out);
}

}  // namespace testpeer
