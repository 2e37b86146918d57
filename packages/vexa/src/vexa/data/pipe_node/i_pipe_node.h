// A step of a pipe's message chain. Pack moves a message toward the line
// (to the next node), Unpack moves a received one toward the user (to the
// prior node). Every message travels with a JSON object, its meta.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vexa {
namespace v1 {

// Bytes of a message read where they lie, without a copy.
struct PackPiece {
  const uint8_t* data;
  size_t size;
};

// The pieces end to end in one vector.
inline std::vector<uint8_t> JoinPieces(const PackPiece* pieces, size_t count) {
  std::vector<uint8_t> joined;
  size_t size = 0;
  for (size_t i = 0; i < count; ++i) size += pieces[i].size;
  joined.reserve(size);
  for (size_t i = 0; i < count; ++i) joined.insert(joined.end(), pieces[i].data, pieces[i].data + pieces[i].size);
  return joined;
}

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
  // Whether PackPieces takes the pieces as they are, so that a node may hand
  // a header and a body over apart instead of joining them first.
  virtual bool TakesPieces() const { return false; }
  // Packs the message the pieces make end to end. By default they are joined
  // and packed.
  virtual void PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) {
    Pack(JoinPieces(pieces, count), static_cast<nlohmann::json&&>(meta));
  }
};

}  // namespace v1
}  // namespace vexa
