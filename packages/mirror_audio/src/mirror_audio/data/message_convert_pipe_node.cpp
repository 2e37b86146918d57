#include "mirror_audio/data/message_convert_pipe_node.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace vexa {
namespace audio {

void MessageConvertPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  const auto document = nlohmann::json::parse(data.begin(), data.end());
  const auto id = platform::GetJsonInteger<uint32_t>(document.at("id"));
  const auto message = document.at("message").get<std::string>();
  meta["id"] = id;
  if (next_) next_->Pack(std::vector<uint8_t>(message.begin(), message.end()), std::move(meta));
}

void MessageConvertPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  std::string text;
  try {
    const auto id = platform::GetJsonInteger<uint32_t>(meta.at("id"));
    text = nlohmann::json{{"id", id}, {"message", std::string(data.begin(), data.end())}}.dump();
  } catch (const nlohmann::json::exception& e) {
    // One bad message from the peer must not stop the command channel.
    KVLOGE("MIRROR_AUDIO", "Drop received message of {} bytes: {}", data.size(), e.what());
    return;
  }
  if (prior_) prior_->Unpack(std::vector<uint8_t>(text.begin(), text.end()), std::move(meta));
}

}  // namespace audio
}  // namespace vexa
