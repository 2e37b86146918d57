// The receiver ends of the mirroring scene: video, audio, session audit
// (every share granted) and remote input, and a safe-mode receiver
// configuration (code 4321) on a port with these ends.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/mirror_audio_end.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/remote_input_panel.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"

namespace mirror_test {

struct ReceiverEnds {
  // The video end offers what its options say (by default TCP only).
  explicit ReceiverEnds(testpeer::MirrorVideoServiceEnd::Options video_options = {})
      : video(std::make_shared<testpeer::MirrorVideoServiceEnd>(std::move(video_options))),
        audio(std::make_shared<testpeer::MirrorAudioEnd>()),
        audit(std::make_shared<testpeer::SessionAuditServer>()),
        remote_panel(std::make_shared<testpeer::RemoteInputPanel>()) {
    audit->Script(1, std::vector<nlohmann::json>(64, nlohmann::json{{"id", 2}, {"authResult", true}}));
    remote_panel->SetStartAnswer(nlohmann::json{{"result", true}});
  }

  testpeer::ReceiverConfig Config(uint16_t port) const {
    testpeer::ReceiverConfig config = testpeer::SafeModeConfig(port);
    config.default_launch_answer = "";
    config.services = {video, audio, audit, std::make_shared<testpeer::ServiceAdapter>(remote_panel)};
    return config;
  }

  std::shared_ptr<testpeer::MirrorVideoServiceEnd> video;
  std::shared_ptr<testpeer::MirrorAudioEnd> audio;
  std::shared_ptr<testpeer::SessionAuditServer> audit;
  std::shared_ptr<testpeer::RemoteInputPanel> remote_panel;
};

// The NAL unit types of an Annex-B byte stream, in order.
inline std::vector<int> NalTypes(const std::vector<uint8_t>& bytes) {
  std::vector<int> types;
  for (size_t i = 0; i + 3 < bytes.size(); ++i) {
    if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1) {
      types.push_back(bytes[i + 3] & 0x1f);
      i += 2;
    }
  }
  return types;
}

}  // namespace mirror_test
