// Checked readers of the file-transfer control messages and set-up texts.
// Each throws BadContent with a short reason for content it cannot use;
// none reads past what the JSON value holds.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_types.h"

namespace vexa {
namespace transfer {

class BadContent : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Members of an object, checked for their JSON type.
std::string ReadString(const nlohmann::json& object, const char* key);
bool ReadBool(const nlohmann::json& object, const char* key);
int32_t ReadInt32(const nlohmann::json& object, const char* key);
// An unsigned integer no larger than max.
uint64_t ReadUnsigned(const nlohmann::json& object, const char* key, uint64_t max);
std::vector<std::string> ReadStrings(const nlohmann::json& object, const char* key);

// Sending side: message 100 gives the accepted paths in list order (a null
// "accept_files" counts as empty).
std::vector<std::string> ReadAcceptFiles(const nlohmann::json& content);
// Message 201: the cancelled paths.
std::vector<std::string> ReadCancelPaths(const nlohmann::json& content);
// Message 202: the path and the peer's error code.
struct PeerError {
  std::string filepath;
  int32_t code = 0;
};
PeerError ReadPeerError(const nlohmann::json& content);
// Message 203: the verified path.
std::string ReadSucceedPath(const nlohmann::json& content);

// Receiving side: message 1 gives the offered files (fid, path, size).
std::vector<FileInfo> ReadOffer(const nlohmann::json& content);
// Message 200: the path and the sender's digest.
struct SourceMd5 {
  std::string filepath;
  std::string md5;
};
SourceMd5 ReadSourceMd5(const nlohmann::json& content);
// Message 202 on the receiving side: what could be read is kept (path "",
// code Unknow by default); error gets the reason when something could not.
PeerError ReadPeerErrorLenient(const nlohmann::json& content, std::string* error);

// Set-up text: the parsed object (throws nlohmann's parse_error for a text
// that is not JSON).
nlohmann::json ParseSetupText(const std::string& text);
// "messagePipeId", 0 when the value is not an object or the key is absent.
uint32_t ReadMessagePipeId(const nlohmann::json& setup);
// "dataPid" (32-bit) and "transferPort" (16-bit); BadContent when absent,
// not an object, or not an unsigned number in range.
uint32_t ReadDataPid(const nlohmann::json& setup);
uint16_t ReadTransferPort(const nlohmann::json& setup);

}  // namespace transfer
}  // namespace vexa
