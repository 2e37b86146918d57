// Writes and reads the 16-byte header of a file-transfer data packet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "file_transfer/common/file_transfer_types.h"

namespace vexa {
namespace transfer {

// Host-order view of a header.
struct FilePacketHeader {
  uint16_t version = 0;
  FileId fid = 0;
  uint8_t type = 0;
  uint8_t reserved = 0;
  uint16_t length = 0;
  std::array<uint8_t, 8> reserved2{};
  size_t payload_size = 0;
};

class FilePacketHelper {
 public:
  // meta must hold "fid" and "type" (else nlohmann::json::out_of_range).
  // The payload is only measured; the caller appends it.
  static std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, const nlohmann::json& meta);
  // Reads exactly 16 bytes at data; the caller has checked there are that many.
  // Sets "fid" and "type" in meta.
  static FilePacketHeader UnpackHeader(const uint8_t* data, size_t size, nlohmann::json& meta);
};

}  // namespace transfer
}  // namespace vexa
