#include "file_transfer/receiver/receiver_listener_proxy.h"

#include <functional>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/listener_relay.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

ReceiverListenerProxy::ReceiverListenerProxy(std::shared_ptr<IFileTransferReceiverListener> listener)
    : listener_(std::move(listener)) {}

void ReceiverListenerProxy::OnAcceptRequest(const std::string& session_id,
                                            const std::vector<std::pair<std::string, uint64_t>>& files) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, files] {
    KVLOGI(kLogTag, "on accept request, session_id:{}, filepaths:", session_id);
    for (const auto& file : files) KVLOGI(kLogTag, "filepath: {}, size:{}", file.first, file.second);
    listener->OnAcceptRequest(session_id, files);
  });
}

void ReceiverListenerProxy::OnProgressUpdated(const std::string& session_id, const std::string& filepath,
                                              double progress) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepath, progress] {
    listener->OnProgressUpdated(session_id, filepath, progress);
  });
}

void ReceiverListenerProxy::OnStateChanged(const std::string& session_id, const std::string& filepath,
                                           TransferState state, const std::string& save_path) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepath, state, save_path] {
    KVLOGI(kLogTag, "on state changed, filepath:{}, state:{}, save_path:{}, session_id:{}", filepath,
           ToString(state), save_path, session_id);
    listener->OnStateChanged(session_id, filepath, state, save_path);
  });
}

void ReceiverListenerProxy::OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id, filepath, ec] {
    KVLOGI(kLogTag, "on error, filepath:{}, ec:{}({}), session_id:{}", filepath, ToString(ec),
           static_cast<int32_t>(ec), session_id);
    listener->OnError(session_id, filepath, ec);
  });
}

void ReceiverListenerProxy::OnStarted(const std::string& session_id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id] {
    KVLOGI(kLogTag, "on transfer task started, session_id:{}", session_id);
    listener->OnStarted(session_id);
  });
}

void ReceiverListenerProxy::OnFinished(const std::string& session_id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  RelayToListener(kTask, [listener = listener_, session_id] {
    KVLOGI(kLogTag, "on transfer task finished, session_id:{}", session_id);
    listener->OnFinished(session_id);
  });
}

void ReceiverNullListener::OnAcceptRequest(const std::string&, const std::vector<std::pair<std::string, uint64_t>>&) {
  KVLOGW(kLogTag, "listener is null!");
}
void ReceiverNullListener::OnProgressUpdated(const std::string&, const std::string&, double) {}
void ReceiverNullListener::OnStateChanged(const std::string&, const std::string&, TransferState, const std::string&) {
  KVLOGW(kLogTag, "listener is null!");
}
void ReceiverNullListener::OnError(const std::string&, const std::string&, ErrorCode) {
  KVLOGW(kLogTag, "listener is null!");
}
void ReceiverNullListener::OnStarted(const std::string&) { KVLOGW(kLogTag, "listener is null!"); }
void ReceiverNullListener::OnFinished(const std::string&) { KVLOGW(kLogTag, "listener is null!"); }

}  // namespace transfer
}  // namespace vexa
