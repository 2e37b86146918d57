#include "device_control/client/client_session.h"

#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "device_control/common/json_read.h"
#include "device_control/controller/camera/camera_queryer.h"
#include "device_control/controller/mic/mic_queryer.h"
#include "device_control/controller/misc/misc_queryer.h"
#include "device_control/controller/speaker/speaker_queryer.h"
#include "device_control/controller/udi/udi_queryer.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace ctrl {

namespace {


using json = nlohmann::json;

// "featureList" of a kind's entry, or the default when it has none.
std::set<std::string> FeatureList(const json& entry, std::set<std::string> defaults) {
  if (!entry.is_object() || !entry.contains("featureList")) return defaults;
  const auto names = entry.at("featureList").get<std::vector<std::string>>();
  return std::set<std::string>(names.begin(), names.end());
}

// A new base pipe on the session's unified data channel for each call; on
// the calling executor's Core context.
DataPipeCreator MakeCreator(const v1::Context& context, const std::string& name) {
  return [context, name]() -> std::unique_ptr<v1::BasePipe> {
    auto udc = context.GetUdc();
    if (!udc) return nullptr;
    return udc->CreateBasePipe(udc->GeneratePid(), name, v1::Requirement{1, 2, -1},
                               v1::Executor::GetCoreContext());
  };
}

}  // namespace

ClientSession::ClientSession(std::string sessionId) : session_id_(std::move(sessionId)) {}

ClientSession::~ClientSession() {
  KVLOGI(kLogTag, "destruct {}", "~ClientSession");
  udi_.reset();
  misc_.reset();
  camera_.reset();
  speaker_.reset();
  mic_.reset();
}

std::string ClientSession::Init(const v1::Context& context) {
  context_ = context;
  return "{}";
}

bool ClientSession::Setup(const std::string& config) {
  json value;
  try {
    value = json::parse(config);
  } catch (const json::exception& e) {
    KVLOGE(kLogTag, "Illegal message {}: {}", config, e.what());
    return false;
  }
  if (value.is_object() && value.contains("controllers")) CreateQueryers(value.at("controllers"));
  return true;
}

void ClientSession::Close() { KVLOGI(kLogTag, "Close"); }

void ClientSession::CreateQueryers(const json& controllers) {
  const bool is_object = controllers.is_object();
  auto create = [&](const char* kind, auto make) {
    if (!is_object || !controllers.contains(kind)) {
      KVLOGE(kLogTag, "{} controller json config not found, may be unsupported", kind);
      return;
    }
    const json& entry = controllers.at(kind);
    if (!entry.is_object() || !entry.contains("messagePipeId")) return;
    // A number or a boolean; anything else is a JSON type error for the caller.
    const auto pid = static_cast<uint32_t>(ReadInt32(entry.at("messagePipeId"), true));
    std::shared_ptr<v1::ControlPipe> pipe = CreatePipe(pid);
    if (!pipe) return;
    KVLOGI(kLogTag, "setup {} queryer succeed", kind);
    make(std::move(pipe));
  };
  create("mic", [this](auto pipe) { mic_ = std::make_shared<MicQueryerImpl>(std::move(pipe)); });
  create("speaker", [this](auto pipe) { speaker_ = std::make_shared<SpeakerQueryerImpl>(std::move(pipe)); });
  create("camera", [this](auto pipe) { camera_ = std::make_shared<CameraQueryerImpl>(std::move(pipe)); });
  create("misc", [this](auto pipe) { misc_ = std::make_shared<MiscQueryerImpl>(std::move(pipe)); });
  create("udi", [this](auto pipe) { udi_ = std::make_shared<UdiQueryerImpl>(std::move(pipe)); });

  // An unreadable list leaves that controller's list as it was.
  auto features = [&](const char* kind, std::set<std::string> defaults, auto apply) {
    try {
      apply(FeatureList(controllers.at(kind), std::move(defaults)));
    } catch (const json::exception& e) {
      KVLOGI(kLogTag, "json exception when parse: `{}`:{}", Compact(controllers), e.what());
    }
  };
  if (camera_ && is_object && controllers.contains("camera")) {
    auto* camera = static_cast<CameraQueryerImpl*>(camera_.get());
    features("camera", {"cameraEnable", "ptcMode"}, [camera](auto list) { camera->SetFeatureList(std::move(list)); });
  }
  if (mic_ && is_object && controllers.contains("mic")) {
    auto* mic = static_cast<MicQueryerImpl*>(mic_.get());
    mic->SetDataPipeCreator(MakeCreator(context_, "mic"));
    features("mic", {"micInfo", "micSetMute", "micSetDefault", "micCheckVolume"},
             [mic](auto list) { mic->SetFeatureList(std::move(list)); });
  }
  if (misc_ && is_object && controllers.contains("misc")) {
    auto* misc = static_cast<MiscQueryerImpl*>(misc_.get());
    misc->SetDataPipeCreator(MakeCreator(context_, "misc"));
    features("misc", {"clickHome"}, [misc](auto list) { misc->SetFeatureList(std::move(list)); });
  }
}

std::unique_ptr<v1::ControlPipe> ClientSession::CreatePipe(uint32_t pid) {
  auto udc = context_.GetUdc();
  if (!udc) return nullptr;
  return udc->CreateControlPipe(pid, std::make_unique<v1::IdContentConverter>());
}

}  // namespace ctrl
}  // namespace vexa
