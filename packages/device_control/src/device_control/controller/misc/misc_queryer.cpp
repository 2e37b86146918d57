#include "device_control/controller/misc/misc_queryer.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "device_control/common/json_read.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/base/hex_view.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace ctrl {

namespace {

constexpr const char* kClickHomeTag = "virtual void vexa::ctrl::MiscQueryerImpl::ClickHome(vexa::ctrl::SetReply)";
constexpr const char* kShutDownTag = "virtual void vexa::ctrl::MiscQueryerImpl::ShutDown(vexa::ctrl::SetReply)";
constexpr const char* kScreenShotTag =
    "virtual void vexa::ctrl::MiscQueryerImpl::GetScreenShot(vexa::ctrl::IMiscController::OnImage)";
constexpr const char* kScreenShotHandlerTag =
    "void vexa::ctrl::MiscQueryerImpl::OnScreenShot(uint64_t, const vexa::ctrl::IMiscController::OnImage &, const "
    "std::vector<uint8_t> &)";
// Bytes of a broken StrBin message shown in its warning.
constexpr size_t kShownBytes = 16;

using json = nlohmann::json;

v1::Executor* MiscQueryExecutor() {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) throw std::logic_error("a device-control controller needs an executor thread");
  return executor;
}

}  // namespace

std::optional<std::pair<std::string, std::vector<uint8_t>>> UnpackStrBin(const std::vector<uint8_t>& message) {
  if (message.size() < 4) return std::nullopt;
  const uint64_t length = (uint64_t{message[0]} << 24) | (uint64_t{message[1]} << 16) | (uint64_t{message[2]} << 8) |
                          uint64_t{message[3]};
  if (length > message.size() - 4) return std::nullopt;
  const auto text_begin = message.begin() + 4;
  const auto text_end = text_begin + static_cast<std::ptrdiff_t>(length);
  return std::make_pair(std::string(text_begin, text_end), std::vector<uint8_t>(text_end, message.end()));
}

MiscQueryerImpl::MiscQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe)
    : executor_(MiscQueryExecutor()), trace_pipe_(std::make_unique<TracePipe>(std::move(pipe))) {}

MiscQueryerImpl::~MiscQueryerImpl() {
  // Pending screenshots close here; their handlers are guarded by this.
  shot_pipes_.clear();
}

void MiscQueryerImpl::SetDataPipeCreator(DataPipeCreator creator) { creator_ = std::move(creator); }

void MiscQueryerImpl::SetFeatureList(std::set<std::string> features) { features_ = std::move(features); }

std::set<std::string> MiscQueryerImpl::GetFeatureList() { return features_; }

void MiscQueryerImpl::ClickHome(SetReply reply) {
  if (features_.count("clickHome") == 0) {
    executor_->Callback(kClickHomeTag, [reply = std::move(reply)] { reply(kErrorFeatureUnsupported); });
    return;
  }
  Request(MiscMessageId::kClickHome, std::move(reply));
}

void MiscQueryerImpl::ShutDown(SetReply reply) { Request(MiscMessageId::kShutDown, std::move(reply)); }

void MiscQueryerImpl::Request(MiscMessageId id, SetReply reply) {
  const char* tag = id == MiscMessageId::kClickHome ? kClickHomeTag : kShutDownTag;
  executor_->Exec(tag, [&] {
    trace_pipe_->Request(id, nullptr, [executor = executor_, tag, reply = std::move(reply)](const json& content) {
      ErrorCode code = 0;
      try {
        code = ReadErrorCode(content, false);
      } catch (const json::exception& e) {
        KVLOGW(kLogTag, "invalid msg: `{}`:{}", Compact(content), e.what());
        return;
      }
      executor->Callback(tag, [reply, code] { reply(code); });
    });
  });
}

void MiscQueryerImpl::GetScreenShot(OnImage onImage) {
  executor_->Exec(kScreenShotTag, [&] {
    std::unique_ptr<v1::BasePipe> pipe = creator_();
    if (!pipe) {
      KVLOGE(kLogTag, "no data pipe for a screenshot, nothing sent");
      executor_->Callback(kScreenShotTag, [onImage = std::move(onImage)] { onImage(kErrorInvalidReply, {}); });
      return;
    }
    const uint64_t key = ++next_shot_;
    ShotPipe& shot = shot_pipes_[key];
    shot.pipe = std::move(pipe);
    const uint32_t pid = shot.pipe->GetPid();
    // Installed before the request leaves, so no answer goes unhandled.
    shot.pipe->Recv(Guard([this, key, onImage = std::move(onImage)](std::vector<uint8_t>&& bytes, const json&) {
      OnScreenShot(key, onImage, bytes);
    }));
    trace_pipe_->Send(MiscMessageId::kGetScreenShot, json{{"dataPipeId", pid}});
  });
}

std::optional<std::pair<ErrorCode, std::vector<uint8_t>>> MiscQueryerImpl::ReadScreenShot(
    const std::vector<uint8_t>& bytes) {
  auto parts = UnpackStrBin(bytes);
  if (!parts) {
    const std::vector<uint8_t> shown(bytes.begin(), bytes.begin() + std::min(bytes.size(), kShownBytes));
    KVLOGW(kLogTag, "invalid msg: `{}`:{}", GetHexView(shown),
           fmt::format("a StrBin message of {} bytes is shorter than its text", bytes.size()));
    return std::nullopt;
  }
  try {
    const json text = json::parse(parts->first);
    return std::make_pair(ReadErrorCode(text, false), std::move(parts->second));
  } catch (const json::exception& e) {
    KVLOGW(kLogTag, "invalid msg: `{}`:{}", parts->first, e.what());
    return std::nullopt;
  }
}

void MiscQueryerImpl::OnScreenShot(uint64_t key, const OnImage& onImage, const std::vector<uint8_t>& bytes) {
  auto it = shot_pipes_.find(key);
  // One answer per request: later messages on its pipe are dropped.
  if (it == shot_pipes_.end() || it->second.answered) return;
  auto answer = ReadScreenShot(bytes);
  if (!answer) return;
  it->second.answered = true;
  // Released on a later turn, not inside its own receive handler.
  executor_->Post(kScreenShotHandlerTag, this, [this, key] { shot_pipes_.erase(key); });
  executor_->Callback(kScreenShotHandlerTag,
                      [onImage, code = answer->first, image = std::move(answer->second)] { onImage(code, image); });
}

}  // namespace ctrl
}  // namespace vexa
