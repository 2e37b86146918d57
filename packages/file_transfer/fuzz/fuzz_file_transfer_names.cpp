// Peer bytes that reach this package's parsers: a data-packet header and a
// peer's file path turned into a local file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_packet_helper.h"
#include "file_transfer/utils/file_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexa::transfer;
  if (size >= 16) {
    nlohmann::json meta = nlohmann::json::object();
    const FilePacketHeader header = FilePacketHelper::UnpackHeader(data, size, meta);
    if (header.payload_size != header.length) std::abort();
    if (meta.at("fid").get<uint16_t>() != header.fid || meta.at("type").get<uint8_t>() != header.type) std::abort();
    // Re-packing the decoded fields gives back the fid, type and length bytes.
    const auto packed = FilePacketHelper::PackHeader(std::vector<uint8_t>(header.length), meta);
    for (size_t i = 2; i < 8; ++i) {
      if (i != 5 && packed[i] != data[i]) std::abort();
    }
  }
  const std::string path(reinterpret_cast<const char*>(data), size);
  const std::string name = GetFilenameFromPath(path);
  if (name.find_first_of("/\\") != std::string::npos) std::abort();
  if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) std::abort();
  return 0;
}
