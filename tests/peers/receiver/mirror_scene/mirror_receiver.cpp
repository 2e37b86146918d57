#include "receiver/mirror_receiver.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace testpeer {

MirrorReceiver::MirrorReceiver(const std::string& ip, uint16_t port, std::chrono::milliseconds receive_timeout)
    : video_end_(std::make_shared<MirrorVideoServiceEnd>()),
      audio_end_(std::make_shared<MirrorAudioEnd>()),
      audit_(std::make_shared<SessionAuditServer>()),
      remote_panel_(std::make_shared<RemoteInputPanel>()) {
  // Every share asks for approval: each is granted.
  audit_->Script(1, std::vector<nlohmann::json>(64, nlohmann::json{{"id", 2}, {"authResult", true}}));
  remote_panel_->SetStartAnswer(nlohmann::json{{"result", true}});
  ReceiverConfig config = SafeModeConfig(port);
  config.verification_code = kSafeCode;
  config.listen_ip = ip;
  config.ips = {ip};
  config.default_launch_answer = "";
  config.receive_timeout = receive_timeout;
  config.services = {video_end_, audio_end_, audit_, std::make_shared<ServiceAdapter>(remote_panel_)};
  receiver_ = std::make_unique<TestReceiver>(config);
}

MirrorReceiver::~MirrorReceiver() {
  // The receiver goes first: no session reaches an end that is gone.
  receiver_.reset();
}

}  // namespace testpeer
