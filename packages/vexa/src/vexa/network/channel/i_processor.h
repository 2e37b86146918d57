// Framing layer of a channel: Pack turns one port's payload into line bytes,
// Unpack turns line bytes back into (pid, payload) pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vexa {

class Port;
using PortList = std::vector<std::shared_ptr<Port>>;

class IProcessor {
 public:
  enum ValidityCheckPolicy : int32_t {
    // Framing and parsing errors reach the caller's error code.
    kStrict = 0,
    // The same errors are swallowed; only the result shows the loss.
    kLenient = 1,
  };
  using Pairs = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;

  virtual ~IProcessor() = default;
  virtual std::string GetName() const = 0;
  virtual void SetValidityCheckPolicy(ValidityCheckPolicy policy) = 0;
  // Empty: nothing is sent.
  virtual std::vector<uint8_t> Pack(uint32_t pid, const std::vector<uint8_t>& payload) = 0;
  // Pack's bytes appended to out.
  virtual void PackTo(uint32_t pid, const uint8_t* payload, size_t size, std::vector<uint8_t>& out) {
    const std::vector<uint8_t> packed = Pack(pid, std::vector<uint8_t>(payload, payload + size));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // For a format whose packet is a header followed by the payload as it is:
  // writes that header to `header` and returns true, so the payload can be
  // sent where it is, behind it. False: only Pack frames this format.
  virtual bool PackHeader(uint32_t /*pid*/, size_t /*size*/, std::vector<uint8_t>& /*header*/) { return false; }
  virtual Pairs Unpack(uint8_t stream, const std::vector<uint8_t>& bytes, std::error_code& ec) = 0;
};

}  // namespace vexa
