#include "file_transfer/common/file_packet_helper.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/utils/version.h"

namespace vexa {
namespace transfer {

namespace {

void PutU16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value & 0xff);
}

uint16_t GetU16(const uint8_t* in) { return static_cast<uint16_t>((in[0] << 8) | in[1]); }

}  // namespace

std::vector<uint8_t> FilePacketHelper::PackHeader(const std::vector<uint8_t>& payload, const nlohmann::json& meta) {
  const auto fid = meta.at("fid").get<uint16_t>();
  const auto type = meta.at("type").get<uint8_t>();
  std::vector<uint8_t> header(kHeaderSize, 0);
  PutU16(&header[0], static_cast<uint16_t>(GetMajorVersion() * 100 + GetMinorVersion()));
  PutU16(&header[2], fid);
  header[4] = type;
  PutU16(&header[6], static_cast<uint16_t>(payload.size()));
  return header;
}

FilePacketHeader FilePacketHelper::UnpackHeader(const uint8_t* data, size_t /*size*/, nlohmann::json& meta) {
  FilePacketHeader header;
  header.version = GetU16(data);
  header.fid = GetU16(data + 2);
  header.type = data[4];
  header.reserved = data[5];
  header.length = GetU16(data + 6);
  std::copy(data + 8, data + 16, header.reserved2.begin());
  header.payload_size = header.length;
  meta["fid"] = static_cast<uint16_t>(header.fid);
  meta["type"] = static_cast<uint8_t>(header.type);
  return header;
}

}  // namespace transfer
}  // namespace vexa
