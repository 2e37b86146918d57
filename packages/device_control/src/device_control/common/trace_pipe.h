// Request/reply correlation over a control pipe: a request travels in an
// envelope {"content", "traceId"} and its reply, with the same message id and
// trace id, reaches the handler stored for it. Unsolicited messages go to a
// handler per message id. Used on the control pipe's io context only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "device_control/common/error_code.h"
#include "device_control/common/message_id.h"
#include "vexa/executor/life.h"
#include "vexa/network/udc/control_pipe.h"

namespace vexa {
namespace ctrl {

// {"content": content, "traceId": traceId}
nlohmann::json Pack(const std::string& traceId, const nlohmann::json& content);

class TracePipe : public v1::Life {
 public:
  using Handler = std::function<void(const nlohmann::json&)>;

  explicit TracePipe(std::shared_ptr<v1::ControlPipe> pipe);
  ~TracePipe() override;
  TracePipe(const TracePipe&) = delete;
  TracePipe& operator=(const TracePipe&) = delete;

  // Sends content in an envelope under a new trace id; handler gets the
  // reply's content (null when it has none). There is no cancel.
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void Request(E id, const nlohmann::json& content, Handler handler) {
    Request(static_cast<uint32_t>(id), GetDesc(id), content, std::move(handler));
  }
  // Handler for unsolicited messages of the id: the content as it came.
  // Replaces the reply dispatcher of the id and is replaced by a later one.
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void WhenNotify(E id, Handler handler) {
    pipe_->Register(static_cast<uint32_t>(id), std::move(handler));
  }
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void DoRegist(E id) {
    DoRegist(static_cast<uint32_t>(id), GetDesc(id));
  }
  // A plain message on the control pipe: no envelope, no reply.
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void Send(E id, const nlohmann::json& content) {
    pipe_->Send(static_cast<uint32_t>(id), GetDesc(id), content);
  }

 private:
  void Request(uint32_t id, const std::string& desc, const nlohmann::json& content, Handler handler);
  void DoRegist(uint32_t id, const std::string& desc);
  void Dispatch(uint32_t id, const std::string& desc, const nlohmann::json& message);

  std::shared_ptr<v1::ControlPipe> pipe_;
  int32_t counter_ = 0;
  std::map<uint32_t, std::map<std::string, Handler>> pending_;
};

}  // namespace ctrl
}  // namespace vexa
