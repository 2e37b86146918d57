#include "receiver/file_transfer_end.h"

#include <openssl/evp.h>

#include <cstdio>
#include <utility>

#include "kvlog/log_fmt.h"
#include "testsupport/wait.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/requirement.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

using nlohmann::json;

namespace {

constexpr char kTag[] = "FT_END";
constexpr size_t kHeader = 16;

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

std::string BaseName(const std::string& path) {
  const auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

const char* Desc(uint32_t id) {
  switch (id) {
    case 1: return "[FILE_TRANSFER]TransferRequest";
    case 100: return "[FILE_TRANSFER]AcceptConfirmed";
    case 200: return "[FILE_TRANSFER]SourceMd5";
    case 201: return "[FILE_TRANSFER]Cancel";
    case 202: return "[FILE_TRANSFER]Error";
    case 203: return "[FILE_TRANSFER]Succeed";
    default: return "";
  }
}

}  // namespace

// Incremental MD5 as 32 upper-case hex digits.
class EndDigest {
 public:
  EndDigest() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr); }
  ~EndDigest() { EVP_MD_CTX_free(ctx_); }
  void Update(const std::vector<uint8_t>& bytes) { EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()); }
  std::string Final() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx_, out, &n);
    std::string hex;
    char buf[3];
    for (unsigned int i = 0; i < n; ++i) {
      std::snprintf(buf, sizeof(buf), "%02X", out[i]);
      hex += buf;
    }
    return hex;
  }

 private:
  EVP_MD_CTX* ctx_;
};

// The end's own header code: 16 bytes in front of every payload.
class EndPacketNode : public vexa::v1::LinkedPipeNode {
 public:
  EndPacketNode() = default;
  std::string GetName() const override { return "End File Packet"; }
  void Pack(const std::vector<uint8_t>& data, json&& meta) override {
    std::vector<uint8_t> out(kHeader + data.size(), 0);
    PutBe16(&out[0], 113);
    PutBe16(&out[2], meta.value("fid", uint16_t{0}));
    out[4] = meta.value("type", uint8_t{0});
    PutBe16(&out[6], static_cast<uint16_t>(data.size()));
    std::copy(data.begin(), data.end(), out.begin() + kHeader);
    if (next_) next_->Pack(out, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, json&&) override {
    buffer_.insert(buffer_.end(), data.begin(), data.end());
    size_t pos = 0;
    while (buffer_.size() - pos >= kHeader) {
      const uint8_t* p = buffer_.data() + pos;
      FilePacketRecord record;
      record.version = Be16(p);
      record.fid = Be16(p + 2);
      record.type = p[4];
      record.reserved = p[5];
      record.length = Be16(p + 6);
      std::copy(p + 8, p + 16, record.reserved2.begin());
      if (buffer_.size() - pos - kHeader < record.length) break;
      std::vector<uint8_t> payload(p + kHeader, p + kHeader + record.length);
      pos += kHeader + record.length;
      json meta = {{"fid", record.fid},         {"type", record.type},
                   {"version", record.version}, {"reserved", record.reserved},
                   {"length", record.length},   {"reserved2", record.reserved2}};
      // Up through the pipe's head, which takes off a feedback byte.
      if (prior_) prior_->Unpack(std::move(payload), std::move(meta));
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
  }

 private:
  std::vector<uint8_t> buffer_;
};

// Nearest the line: notes the first raw bytes that come in, and sends the
// bytes of a "wire" meta member instead of what the chain made.
class EndWireProbe : public vexa::v1::LinkedPipeNode {
 public:
  explicit EndWireProbe(FileTransferEnd& end) : end_(end) {}
  std::string GetName() const override { return "Wire"; }
  void Pack(const std::vector<uint8_t>& data, json&& meta) override {
    if (!next_) return;
    if (meta.contains("wire")) {
      const auto wire = meta["wire"].get<std::vector<uint8_t>>();
      meta.erase("wire");
      next_->Pack(wire, std::move(meta));
      return;
    }
    next_->Pack(data, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, json&& meta) override {
    end_.RecordFirstBytes(data);
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
  }

 private:
  FileTransferEnd& end_;
};

FileTransferEnd::FileTransferEnd(std::vector<std::string> features, std::string dir, Role role)
    : features_(std::move(features)), dir_(std::move(dir)), role_(role) {}

FileTransferEnd::~FileTransferEnd() = default;

std::string FileTransferEnd::Launch(const std::string&, const vexa::v1::Context& context, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    launch_text_ = text;
    executor_ = vexa::v1::Executor::Current();
  }
  control_.reset();
  data_.reset();
  incoming_.clear();
  json answer = json::object();
  auto udc = context.GetUdc();
  if (role_ == Role::kSender) {
    LaunchSender(context, text, answer);
  } else if (udc) {
    control_ = udc->CreateControlPipe(0, std::make_unique<vexa::v1::IdContentConverter>());
    if (control_) {
      answer["messagePipeId"] = control_->GetPid();
      for (uint32_t id : {1u, 100u, 200u, 201u, 202u, 203u}) {
        control_->Register(id, [this, id](const json& content) { OnMessage(id, content); });
      }
    }
    auto& core = vexa::v1::Executor::GetCoreContext();
    if (context.CheckFeature("udc")) {
      const uint32_t pid = udc->GeneratePid();
      data_ = udc->CreateBasePipe(pid, "file_transfer_receiver", vexa::v1::Requirement{true, 0, -1}, core);
      if (data_) {
        data_->EnableFeedback(10);
        answer["dataPid"] = pid;
      }
    } else {
      auto server = udc->CreatePipeWithTcpServer(core);
      data_ = std::move(server.first);
      if (data_) answer["transferPort"] = server.second;
    }
  }
  SetupDataChain(context);
  std::lock_guard<std::mutex> lock(mutex_);
  data_nodes_ = data_ ? data_->GetNodesName() : std::string();
  answer_ = rewrite_ ? rewrite_(answer) : answer.dump();
  KVLOGI(kTag, "launch answer {}", answer_);
  return answer_;
}

void FileTransferEnd::LaunchSender(const vexa::v1::Context& context, const std::string& text, json& answer) {
  auto udc = context.GetUdc();
  if (!udc) return;
  const json launch = json::parse(text, nullptr, false);
  const auto pid = [&launch](const char* key) {
    return launch.is_object() && launch.contains(key) && launch[key].is_number_unsigned() ? launch[key].get<uint32_t>()
                                                                                          : 0u;
  };
  control_ = udc->CreateControlPipe(pid("messagePipeId"), std::make_unique<vexa::v1::IdContentConverter>());
  if (control_) {
    for (uint32_t id : {100u, 201u, 202u, 203u}) {
      control_->Register(id, [this, id](const json& content) { OnMessage(id, content); });
    }
  }
  auto& core = vexa::v1::Executor::GetCoreContext();
  if (context.CheckFeature("udc")) {
    data_ = udc->CreateBasePipe(pid("dataPid"), "file_transfer_sender", vexa::v1::Requirement{true, 0, -1}, core);
    if (data_) data_->EnableFeedback(10);
  } else {
    auto server = udc->CreatePipeWithTcpServer(core);
    data_ = std::move(server.first);
    if (data_) answer["transferPort"] = server.second;
  }
}

void FileTransferEnd::SetupDataChain(const vexa::v1::Context& context) {
  if (!data_) return;
  data_->AppendNode(std::make_shared<EndPacketNode>());
  if (context.CheckFeature("crypto")) {
    data_->AppendNode(std::make_shared<vexa::v1::CryptoPipeNode>(context.GetCipher(), false));
  }
  if (context.CheckFeature("stream_split")) data_->AppendNode(std::make_shared<vexa::v1::StreamSplitPipeNode<2>>());
  data_->AppendNode(std::make_shared<EndWireProbe>(*this));
  data_->Recv([this](std::vector<uint8_t>&& payload, const json& meta) {
    FilePacketRecord record;
    record.fid = meta.value("fid", uint16_t{0});
    record.type = meta.value("type", uint8_t{0});
    record.version = meta.value("version", uint16_t{0});
    record.reserved = meta.value("reserved", uint8_t{0});
    record.length = meta.value("length", uint16_t{0});
    record.reserved2 = meta.value("reserved2", std::array<uint8_t, 8>{});
    record.size = payload.size();
    OnPacket(record, std::move(payload));
  });
}

void FileTransferEnd::Offer(const std::vector<OfferedFile>& files) {
  json list = json::array();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto file : files) {
      if (file.source.empty()) file.source = file.filepath;
      list.push_back({{"fid", file.fid}, {"filepath", file.filepath}, {"size", file.size}});
      outgoing_[file.fid] = file;
    }
  }
  SendControl(1, json{{"fileinfos", list}});
}

void FileTransferEnd::SetAutoSend(bool on, SendOptions options) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto_send_ = on;
  send_options_ = options;
}

void FileTransferEnd::SendFile(uint16_t fid, const SendOptions& options) {
  ExecOnEnd("FileTransferEnd::SendFile", [&] { SendFileOnCore(fid, options); });
}

void FileTransferEnd::ExecOnEnd(const char* tag, std::function<void()> task) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor != nullptr) executor->Exec(tag, std::move(task));
}

void FileTransferEnd::SendFileOnCore(uint16_t fid, const SendOptions& options) {
  OfferedFile file;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = outgoing_.find(fid);
    if (it == outgoing_.end()) return;
    file = it->second;
  }
  if (!data_) return;
  std::ifstream in(file.source, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EndDigest digest;
  digest.Update(bytes);
  const uint16_t wire_fid = options.fid_override != 0 ? options.fid_override : fid;
  const auto send = [&](uint8_t type, std::vector<uint8_t> slice) {
    if (options.type_override != 0) type = options.type_override;
    data_->ForceSend(slice, json{{"fid", wire_fid}, {"type", type}});
  };
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(40960, bytes.size() - pos);
    const bool last = pos + n == bytes.size() && options.extra_slices == 0;
    send(last ? 2 : 1, std::vector<uint8_t>(bytes.begin() + pos, bytes.begin() + pos + n));
    pos += n;
  } while (pos < bytes.size());
  for (size_t i = 0; i < options.extra_slices; ++i) send(1, std::vector<uint8_t>(40960, 0x5A));
  std::string md5 = digest.Final();
  if (options.lower_case_md5) {
    for (auto& ch : md5) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  Send(200, json{{"filepath", file.filepath}, {"sourceMd5", md5}});
}

void FileTransferEnd::SendInterleavedOnCore(const std::vector<uint16_t>& fids) {
  struct Out {
    uint16_t fid = 0;
    std::string filepath;
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    bool done = false;
  };
  std::vector<Out> files;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint16_t fid : fids) {
      auto it = outgoing_.find(fid);
      if (it == outgoing_.end()) continue;
      Out out;
      out.fid = fid;
      out.filepath = it->second.filepath;
      std::ifstream in(it->second.source, std::ios::binary);
      out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      files.push_back(std::move(out));
    }
  }
  if (!data_) return;
  for (bool more = true; more;) {
    more = false;
    for (auto& out : files) {
      if (out.done) continue;
      const size_t n = std::min<size_t>(40960, out.bytes.size() - out.pos);
      out.done = out.pos + n == out.bytes.size();
      const uint8_t type = out.done ? 2 : 1;
      data_->ForceSend(std::vector<uint8_t>(out.bytes.begin() + out.pos, out.bytes.begin() + out.pos + n),
                       json{{"fid", out.fid}, {"type", type}});
      out.pos += n;
      more = more || !out.done;
    }
  }
  for (const auto& out : files) {
    EndDigest digest;
    digest.Update(out.bytes);
    Send(200, json{{"filepath", out.filepath}, {"sourceMd5", digest.Final()}});
  }
}

void FileTransferEnd::Stop(const std::string&) {
  control_.reset();
  data_.reset();
  incoming_.clear();
}

void FileTransferEnd::SetAnswer(std::function<std::string(const json&)> rewrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  rewrite_ = std::move(rewrite);
}

void FileTransferEnd::SetAutoAccept(bool on, std::optional<std::vector<std::string>> accept_list) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto_accept_ = on;
  accept_list_ = std::move(accept_list);
}

void FileTransferEnd::SetAutoVerdict(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto_verdict_ = on;
}

void FileTransferEnd::SendControl(uint32_t id, const json& content) {
  ExecOnEnd("FileTransferEnd::SendControl", [this, id, &content] { Send(id, content); });
}

void FileTransferEnd::SendData(uint16_t fid, uint8_t type, const std::vector<uint8_t>& payload) {
  ExecOnEnd("FileTransferEnd::SendData", [&] {
    if (data_) data_->ForceSend(payload, json{{"fid", fid}, {"type", type}});
  });
}

void FileTransferEnd::SendWire(const std::vector<uint8_t>& unit) {
  ExecOnEnd("FileTransferEnd::SendWire", [&] {
    if (data_) data_->ForceSend({}, json{{"wire", unit}});
  });
}

void FileTransferEnd::Send(uint32_t id, const json& content) {
  if (control_) control_->Send(id, Desc(id), content);
}

void FileTransferEnd::OnMessage(uint32_t id, const json& content) {
  bool accept = false;
  bool verdict = false;
  std::optional<std::vector<std::string>> list;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(ReceivedMessage{id, content, true});
    accept = auto_accept_;
    verdict = auto_verdict_;
    list = accept_list_;
    if (id == 1 && content.is_object() && content.contains("fileinfos") && content["fileinfos"].is_array()) {
      for (const auto& info : content["fileinfos"]) {
        if (info.is_object() && info.value("filepath", json()).is_string() && info.value("fid", json()).is_number()) {
          offered_[info["filepath"].get<std::string>()] = info["fid"].get<uint16_t>();
        }
      }
    }
  }
  if (id == 100 && role_ == Role::kSender) {
    bool send = false;
    SendOptions options;
    std::vector<uint16_t> fids;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      send = auto_send_;
      options = send_options_;
      if (content.is_object() && content.contains("accept_files") && content["accept_files"].is_array()) {
        for (const auto& item : content["accept_files"]) {
          if (!item.is_object() || !item.value("accepted", false) || !item.value("filepath", json()).is_string()) {
            continue;
          }
          for (const auto& out : outgoing_) {
            if (out.second.filepath == item["filepath"].get<std::string>()) fids.push_back(out.first);
          }
        }
      }
    }
    if (send && options.interleave) {
      SendInterleavedOnCore(fids);
    } else if (send) {
      for (uint16_t fid : fids) SendFileOnCore(fid, options);
    }
  }
  if (id == 1 && accept) {
    std::vector<std::string> paths;
    if (list) {
      paths = *list;
    } else if (content.contains("fileinfos") && content["fileinfos"].is_array()) {
      for (const auto& info : content["fileinfos"]) {
        if (info.is_object() && info.value("filepath", json()).is_string()) paths.push_back(info["filepath"]);
      }
    }
    json files = json::array();
    for (const auto& path : paths) files.push_back({{"accepted", true}, {"filepath", path}});
    Send(100, json{{"accept_files", files}});
  }
  if (id == 200 && verdict && content.is_object() && content.value("filepath", json()).is_string()) {
    const std::string path = content["filepath"];
    const uint16_t fid = OfferedFid(path);
    auto& in = incoming_[fid];
    in.filepath = path;
    in.source_md5 = content.value("sourceMd5", std::string());
    Judge(fid);
  }
}

void FileTransferEnd::OnPacket(const FilePacketRecord& header, std::vector<uint8_t>&& payload) {
  FilePacketRecord record = header;
  if (header.type == 0) record.session_id.assign(payload.begin(), payload.end());
  std::string path;
  bool verdict = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    packets_.push_back(record);
    verdict = auto_verdict_;
    for (const auto& item : offered_) {
      if (item.second == header.fid) path = item.first;
    }
  }
  if (header.type != 1 && header.type != 2) return;
  auto& in = incoming_[header.fid];
  in.filepath = path;
  if (!in.digest) in.digest = std::make_shared<EndDigest>();
  in.digest->Update(payload);
  if (!dir_.empty() && !path.empty()) {
    if (!in.out) in.out = std::make_unique<std::ofstream>(SavedPath(path), std::ios::binary | std::ios::trunc);
    in.out->write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
  }
  if (header.type == 2) {
    if (in.out) in.out->close();
    in.complete = true;
    if (verdict) Judge(header.fid);
  }
}

void FileTransferEnd::Judge(uint16_t fid) {
  auto& in = incoming_[fid];
  if (in.judged || !in.complete || in.source_md5.empty()) return;
  in.judged = true;
  const std::string own = in.digest ? in.digest->Final() : EndDigest().Final();
  if (own == in.source_md5) {
    Send(203, json{{"filepath", in.filepath}});
  } else {
    Send(202, json{{"errorCode", 5}, {"filepath", in.filepath}});
  }
  // The next offer of this fid starts afresh.
  incoming_.erase(fid);
}

void FileTransferEnd::RecordFirstBytes(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (uint8_t b : bytes) {
    if (first_bytes_.size() >= 256) break;
    first_bytes_.push_back(b);
  }
}

std::string FileTransferEnd::LaunchText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return launch_text_;
}

std::string FileTransferEnd::Answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answer_;
}

std::string FileTransferEnd::DataNodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_nodes_;
}

std::vector<ReceivedMessage> FileTransferEnd::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<json> FileTransferEnd::MessagesOf(uint32_t id) const {
  std::vector<json> out;
  for (const auto& m : Messages()) {
    if (m.id == id) out.push_back(m.content);
  }
  return out;
}

std::vector<FilePacketRecord> FileTransferEnd::Packets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return packets_;
}

std::vector<FilePacketRecord> FileTransferEnd::PacketsOf(uint16_t fid) const {
  std::vector<FilePacketRecord> out;
  for (const auto& p : Packets()) {
    if (p.fid == fid) out.push_back(p);
  }
  return out;
}

std::vector<uint8_t> FileTransferEnd::FirstBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return first_bytes_;
}

std::string FileTransferEnd::SavedPath(const std::string& filepath) const {
  return dir_ + "/" + BaseName(filepath);
}

uint16_t FileTransferEnd::OfferedFid(const std::string& filepath) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = offered_.find(filepath);
  return it == offered_.end() ? 0 : it->second;
}

bool FileTransferEnd::WaitForMessages(uint32_t id, size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return MessagesOf(id).size() >= count; }, limit);
}

bool FileTransferEnd::WaitForPackets(size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return Packets().size() >= count; }, limit);
}

}  // namespace testpeer
