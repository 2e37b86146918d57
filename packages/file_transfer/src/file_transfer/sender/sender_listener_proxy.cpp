#include "file_transfer/sender/sender_listener_proxy.h"

#include <functional>
#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/listener_relay.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

SenderListenerProxy::SenderListenerProxy(std::shared_ptr<IFileTransferSenderListener> listener)
    : listener_(std::move(listener)) {}

void SenderListenerProxy::OnAcceptConfirmed(const std::string& session_id, const std::vector<std::string>& filepaths) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepaths] {
    KVLOGI(kLogTag, "on accept confirmed, session_id:{}, filepaths:", session_id);
    for (const auto& path : filepaths) KVLOGI(kLogTag, "filepath: {}", path);
    listener->OnAcceptConfirmed(session_id, filepaths);
  });
}

void SenderListenerProxy::OnProgressUpdated(const std::string& session_id, const std::string& filepath,
                                            double progress) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepath, progress] {
    listener->OnProgressUpdated(session_id, filepath, progress);
  });
}

void SenderListenerProxy::OnStateChanged(const std::string& session_id, const std::string& filepath,
                                         TransferState state) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepath, state] {
    KVLOGI(kLogTag, "on state changed, filepath:{}, state:{}, session_id:{}", filepath, ToString(state), session_id);
    listener->OnStateChanged(session_id, filepath, state);
  });
}

void SenderListenerProxy::OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepath, ec] {
    KVLOGI(kLogTag, "on error, filepath:{}, ec:{}({}), session_id:{}", filepath, ToString(ec),
           static_cast<int32_t>(ec), session_id);
    listener->OnError(session_id, filepath, ec);
  });
}

void SenderListenerProxy::OnStarted(const std::string& session_id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id] {
    KVLOGI(kLogTag, "on transfer task started, session_id:{}", session_id);
    listener->OnStarted(session_id);
  });
}

void SenderListenerProxy::OnFinished(const std::string& session_id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id] {
    KVLOGI(kLogTag, "on transfer task finished, session_id:{}", session_id);
    listener->OnFinished(session_id);
  });
}

void SenderNullListener::OnAcceptConfirmed(const std::string&, const std::vector<std::string>&) {
  KVLOGW(kLogTag, "listener is null!");
}
void SenderNullListener::OnProgressUpdated(const std::string&, const std::string&, double) {}
void SenderNullListener::OnStateChanged(const std::string&, const std::string&, TransferState) {
  KVLOGW(kLogTag, "listener is null!");
}
void SenderNullListener::OnError(const std::string&, const std::string&, ErrorCode) {
  KVLOGW(kLogTag, "listener is null!");
}
void SenderNullListener::OnStarted(const std::string&) { KVLOGW(kLogTag, "listener is null!"); }
void SenderNullListener::OnFinished(const std::string&) { KVLOGW(kLogTag, "listener is null!"); }

}  // namespace transfer
}  // namespace vexa
