#include "vexa/network/channel/vexa_v1_packet_processor.h"

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/base/error_code.h"
#include "vexa/base/hex_view.h"
#include "vexa/log_tag.h"
#include "vexa/network/station/port.h"

namespace vexa {

namespace {
constexpr uint32_t kTransferId = 202;
constexpr uint32_t kFlowPid = 1;
}  // namespace

VexaV1PacketProcessor::VexaV1PacketProcessor(const PortList& ports) : ports_(ports) {}

VexaV1PacketProcessor::~VexaV1PacketProcessor() = default;

std::vector<uint8_t> VexaV1PacketProcessor::Pack(uint32_t pid, const std::vector<uint8_t>& payload) {
  const Port* port = nullptr;
  for (const auto& p : ports_) {
    if (p && p->GetPid() == pid) {
      port = p.get();
      break;
    }
  }
  if (port == nullptr) {
    KVLOGE(kLogTag, "No transit line({}) found, drop ({}) bytes data", pid, payload.size());
    return {};
  }
  if (port->GetConsigner() == "VEXA") return helper_.Pack(payload);
  std::string body;
  try {
    nlohmann::json message;
    message["content"]["message"] = std::string(payload.begin(), payload.end());
    message["content"]["serviceId"] = port->GetConsignee();
    message["id"] = kTransferId;
    body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "[{}] Cannot write transfer message, drop ({}) bytes data: {}", pid, payload.size(), e.what());
    return {};
  }
  return helper_.Pack(std::vector<uint8_t>(body.begin(), body.end()));
}

IProcessor::Pairs VexaV1PacketProcessor::Unpack(uint8_t, const std::vector<uint8_t>& bytes, std::error_code& ec) {
  std::error_code local;
  std::error_code& work = policy_ == kStrict ? ec : local;
  auto packets = helper_.Unpack(bytes, work);
  if (work) {
    // A lenient stream drops what it cannot parse, so later packets still get through.
    if (policy_ == kLenient) helper_.Discard();
    return {};
  }
  Pairs pairs;
  for (auto& packet : packets) {
    const std::string text(packet.body.begin(), packet.body.end());
    auto pair = ParseMessage(text, work);
    if (work) break;
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::pair<uint32_t, std::vector<uint8_t>> VexaV1PacketProcessor::ParseMessage(const std::string& text,
                                                                               std::error_code& ec) const {
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    // A float id is truncated as the JSON library does; one out of range is refused.
    const uint32_t id = platform::ConvertJsonNumber<uint32_t>(json.at("id"));
    const nlohmann::json content = json.contains("content") ? json.at("content") : nlohmann::json();
    if (id == kTransferId) {
      const std::string service = content.at("serviceId").get<std::string>();
      const std::string message = content.at("message").get<std::string>();
      for (const auto& p : ports_) {
        if (p && p->GetConsigner() == service) {
          return {p->GetPid(), std::vector<uint8_t>(message.begin(), message.end())};
        }
      }
      KVLOGE(kLogTag, "No service({}) found, drop transfer message: {}", service, message);
      ec = make_error_code(Errc::kUnknownUdcPortId);
      return {0, {}};
    }
    return {kFlowPid, std::vector<uint8_t>(text.begin(), text.end())};
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when {}, {}, msg = [{}] `{}` ", "ParseMessage", e.what(), GetHexView(text), text);
    ec = make_error_code(Errc::kIllegalMessage);
    return {0, {}};
  }
}

}  // namespace vexa
