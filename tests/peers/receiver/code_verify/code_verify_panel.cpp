#include "receiver/code_verify_panel.h"

#include <utility>

#include "testsupport/wait.h"
#include "vexa/base/base64.h"
#include "vexa/executor/executor.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

namespace {

using nlohmann::json;

const char* Describe(uint32_t id) {
  switch (id) {
    case 2:
      return "CodeApplyReply";
    case 4:
      return "CodeCheckReply";
    case 6:
      return "TimeoutNotify";
    case 8:
      return "UpdateRiskyOperationsNotify";
    case 10:
      return "DoubleCheckReply";
    default:
      return "Message";
  }
}

// Hands each text read to the recorder with its parse.
class RecordingFieldConverter : public vexa::v1::ControlPipe::IConverter {
 public:
  explicit RecordingFieldConverter(std::function<void(const std::string&)> record) : record_(std::move(record)) {}
  std::string Dump(uint32_t id, const json& payload) override { return inner_.Dump(id, payload); }
  std::pair<uint32_t, json> Parse(const std::string& text) override {
    record_(text);
    return inner_.Parse(text);
  }

 private:
  vexa::v1::IdFieldConverter inner_;
  std::function<void(const std::string&)> record_;
};

}  // namespace

CodeVerifyPanel::CodeVerifyPanel()
    : setup_(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 2}, {"file_share", 0}}}}) {}
CodeVerifyPanel::~CodeVerifyPanel() = default;

std::string CodeVerifyPanel::Launch(const std::string& sessionId, const vexa::v1::Context& context,
                                    const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back(text);
    executor_ = vexa::v1::Executor::Current();
  }
  contexts_[sessionId] = context;
  return OpenOnCore(sessionId, text);
}

std::string CodeVerifyPanel::OpenOnCore(const std::string& sessionId, const std::string&) {
  json setup;
  bool with_pid = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (raw_) return *raw_;
    setup = setup_;
    with_pid = with_pid_;
  }
  auto udc = contexts_[sessionId].GetUdc();
  if (!udc) return setup.dump();
  // The handlers record the text the converter last read.
  auto holder = std::make_shared<std::string>();
  auto converter = std::make_unique<RecordingFieldConverter>([holder](const std::string& text) { *holder = text; });
  auto pipe = udc->CreateControlPipe(0, std::move(converter));
  if (!pipe) return setup.dump();
  for (uint32_t id : {1u, 3u, 5u, 7u, 9u}) {
    pipe->Register(id, [this, sessionId, id, holder](const json& message) {
      OnMessage(sessionId, id, message, *holder);
    });
  }
  if (with_pid) setup["ctrlPid"] = pipe->GetPid();
  pipes_[sessionId] = std::move(pipe);
  return setup.dump();
}

void CodeVerifyPanel::Stop(const std::string& sessionId) {
  pipes_.erase(sessionId);
  contexts_.erase(sessionId);
}

void CodeVerifyPanel::OnMessage(const std::string& sessionId, uint32_t id, const json& message,
                                const std::string& text) {
  Message record{sessionId, text, message, {}};
  if (id == 3 && message.contains("code") && message["code"].is_string()) {
    std::vector<uint8_t> sealed;
    if (vexa::base64::Decode(message["code"].get<std::string>(), sealed)) {
      auto decryptor = vexa::v1::CreateDecryptor(contexts_[sessionId].GetCipher(), false);
      if (decryptor && !sealed.empty()) {
        auto plain = decryptor->Crypto(sealed.data(), static_cast<uint32_t>(sealed.size()));
        record.code.assign(plain.begin(), plain.end());
      }
    }
  }
  bool answering = false;
  std::string code;
  uint32_t number = 0;
  int type = 1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(record);
    answering = answering_;
    code = code_;
    if (id == 1) {
      last_number_ = message.value("number", 0u);
      last_operation_ = message.value("operation", std::string());
    }
    number = last_number_;
    const json infos = setup_.value("riskyOperationInfos", json::object());
    if (infos.is_object() && infos.contains(last_operation_) && infos[last_operation_].is_number()) {
      type = infos[last_operation_].get<int>();
    }
  }
  if (!answering) return;
  if (id == 1) {
    SendOnCore(sessionId, json{{"id", 2}, {"number", number}, {"code", SealOnCore(sessionId, code)}});
  } else if (id == 3) {
    SendOnCore(sessionId, json{{"id", type == 2 ? 10 : 4}, {"number", message.value("number", 0u)},
                               {"result", record.code == code}});
  }
}

std::string CodeVerifyPanel::SealOnCore(const std::string& sessionId, const std::string& code) {
  auto encryptor = vexa::v1::CreateEncryptor(contexts_[sessionId].GetCipher(), false);
  if (!encryptor) return {};
  return vexa::base64::Encode(
      encryptor->Crypto(reinterpret_cast<const uint8_t*>(code.data()), static_cast<uint32_t>(code.size())));
}

void CodeVerifyPanel::SendOnCore(const std::string& sessionId, const json& message) {
  auto it = pipes_.find(sessionId);
  if (it == pipes_.end() || !message.is_object()) return;
  const uint32_t id = message.value("id", 0u);
  json payload = message;
  payload.erase("id");
  it->second->Send(id, Describe(id), payload);
}

template <typename F>
auto CodeVerifyPanel::OnCore(const char* tag, F&& f) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  using R = decltype(f());
  if (executor == nullptr) return R{};
  return executor->Exec(tag, std::forward<F>(f));
}

bool CodeVerifyPanel::Send(const std::string& sessionId, const json& message) {
  return OnCore("code verify send", [&] {
    if (pipes_.count(sessionId) == 0) return false;
    SendOnCore(sessionId, message);
    return true;
  });
}

std::string CodeVerifyPanel::Seal(const std::string& sessionId, const std::string& code) {
  return OnCore("code verify seal", [&] { return SealOnCore(sessionId, code); });
}

void CodeVerifyPanel::SetSetup(json setup, bool withPid) {
  std::lock_guard<std::mutex> lock(mutex_);
  setup_ = std::move(setup);
  with_pid_ = withPid;
  raw_.reset();
}

void CodeVerifyPanel::SetRawSetup(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_ = std::move(text);
}

void CodeVerifyPanel::SetCode(std::string code) {
  std::lock_guard<std::mutex> lock(mutex_);
  code_ = std::move(code);
}

void CodeVerifyPanel::SetAnswering(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  answering_ = on;
}

std::vector<CodeVerifyPanel::Message> CodeVerifyPanel::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<std::string> CodeVerifyPanel::LaunchTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

uint32_t CodeVerifyPanel::LastNumber() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_number_;
}

bool CodeVerifyPanel::WaitForMessages(size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return Messages().size() >= count; }, limit);
}

}  // namespace testpeer
