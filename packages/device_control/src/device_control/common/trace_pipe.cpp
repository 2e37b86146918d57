#include "device_control/common/trace_pipe.h"

#include <utility>

#include "device_control/common/json_read.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace ctrl {

namespace {


using json = nlohmann::json;

}  // namespace

json Pack(const std::string& traceId, const json& content) {
  json envelope = json::object();
  envelope["content"] = content;
  envelope["traceId"] = traceId;
  return envelope;
}

TracePipe::TracePipe(std::shared_ptr<v1::ControlPipe> pipe) : pipe_(std::move(pipe)) {
  KVLOGI(kLogTag, "{} construct", static_cast<const void*>(this));
}

TracePipe::~TracePipe() {
  KVLOGI(kLogTag, "{} destroyed", static_cast<const void*>(this));
  pending_.clear();
}

void TracePipe::Request(uint32_t id, const std::string& desc, const json& content, Handler handler) {
  ++counter_;
  const std::string trace_id = fmt::format("{}-{}", static_cast<const void*>(this), counter_);
  if (pending_.find(id) == pending_.end()) DoRegist(id, desc);
  auto& handlers = pending_[id];
  handlers[trace_id] = std::move(handler);
  KVLOGI(kLogTag, "store a reply for `{}`, trace_id is {}, now size = {}", desc, trace_id, handlers.size());
  pipe_->Send(id, desc, Pack(trace_id, content));
}

void TracePipe::DoRegist(uint32_t id, const std::string& desc) {
  pipe_->Register(id, Guard([this, id, desc](const json& message) { Dispatch(id, desc, message); }));
}

void TracePipe::Dispatch(uint32_t id, const std::string& desc, const json& message) {
  std::string trace_id;
  json content;
  try {
    trace_id = message.at("traceId").get<std::string>();
    auto it = message.find("content");
    if (it != message.end()) content = *it;
  } catch (const json::exception& e) {
    KVLOGW(kLogTag, "received invalid reply: `{}`:{}, ignore it", Compact(message), e.what());
    return;
  }
  auto table = pending_.find(id);
  if (table == pending_.end()) {
    KVLOGW(kLogTag, "no reply for invalid msg_id: `{}`, ignore it", id);
    return;
  }
  auto entry = table->second.find(trace_id);
  if (entry == table->second.end()) {
    KVLOGW(kLogTag, "no reply for invalid traceId: `{}`, ignore it", trace_id);
    return;
  }
  Handler handler = std::move(entry->second);
  table->second.erase(entry);
  KVLOGI(kLogTag, "fetch a reply for `{}`, trace_id is {}, now size = {}", desc, trace_id, table->second.size());
  // The handler may destroy this trace pipe: nothing of it is used after.
  handler(content);
}

}  // namespace ctrl
}  // namespace vexa
