// A step of a pipe's message chain. Pack moves a message toward the line
// (to the next node), Unpack moves a received one toward the user (to the
// prior node). Every message travels with a JSON object, its meta.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vexa {
namespace v1 {

class IPipeNode {
 public:
  virtual ~IPipeNode() = default;

  virtual std::string GetName() const = 0;
  virtual void SetNext(std::shared_ptr<IPipeNode> next) = 0;
  virtual std::shared_ptr<IPipeNode> GetNext() const = 0;
  virtual void SetPrior(std::shared_ptr<IPipeNode> prior) = 0;
  virtual std::shared_ptr<IPipeNode> GetPrior() const = 0;
  // Whether the path toward the line is congested.
  virtual bool IsBusy() const = 0;
  virtual void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) = 0;
  virtual void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) = 0;
};

}  // namespace v1
}  // namespace vexa
