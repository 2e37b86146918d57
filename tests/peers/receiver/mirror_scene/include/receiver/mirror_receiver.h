// A receiver in safe mode (it asks for the code 4321) with the ends a screen
// share meets: mirror video (frames kept and decodable), mirror audio, the
// session audit (every share approved) and the remote-input panel (starts
// accepted). Services without an end here are left out of the launch reply.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "receiver/mirror_audio_end.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/remote_input_panel.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"

namespace testpeer {

class MirrorReceiver {
 public:
  static constexpr int kSafeCode = 4321;

  // Listens on ip:port and announces ip as its address; waits up to
  // receive_timeout for each message of the client's connect.
  MirrorReceiver(const std::string& ip, uint16_t port,
                 std::chrono::milliseconds receive_timeout = std::chrono::seconds(10));
  ~MirrorReceiver();
  MirrorReceiver(const MirrorReceiver&) = delete;
  MirrorReceiver& operator=(const MirrorReceiver&) = delete;

  // False when the port cannot be bound.
  bool Start() { return receiver_->Start(); }

  TestReceiver& Receiver() { return *receiver_; }
  MirrorVideoServiceEnd& VideoEnd() { return *video_end_; }
  MirrorAudioEnd& AudioEnd() { return *audio_end_; }
  SessionAuditServer& Audit() { return *audit_; }
  RemoteInputPanel& RemotePanel() { return *remote_panel_; }

 private:
  std::shared_ptr<MirrorVideoServiceEnd> video_end_;
  std::shared_ptr<MirrorAudioEnd> audio_end_;
  std::shared_ptr<SessionAuditServer> audit_;
  std::shared_ptr<RemoteInputPanel> remote_panel_;
  std::unique_ptr<TestReceiver> receiver_;
};

}  // namespace testpeer
