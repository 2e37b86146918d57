#include "file_transfer/common/message_reader.h"

#include <limits>

#include "file_transfer/common/file_transfer_protocol.h"
#include "platform/json_integer.h"

namespace vexa {
namespace transfer {

namespace {

const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) throw BadContent(std::string("content is ") + object.type_name() + ", not an object");
  auto it = object.find(key);
  if (it == object.end()) throw BadContent(std::string("key '") + key + "' not found");
  return *it;
}

[[noreturn]] void WrongType(const char* key, const char* expected, const nlohmann::json& value) {
  throw BadContent(std::string("'") + key + "' must be " + expected + ", but is " + value.type_name());
}

}  // namespace

std::string ReadString(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  if (!value.is_string()) WrongType(key, "string", value);
  return value.get<std::string>();
}

bool ReadBool(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  if (!value.is_boolean()) WrongType(key, "boolean", value);
  return value.get<bool>();
}

int32_t ReadInt32(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  if (!value.is_number_integer()) WrongType(key, "integer", value);
  const auto number = platform::JsonInteger<int32_t>(value);
  if (!number) throw BadContent(std::string("'") + key + "' out of range");
  return *number;
}

uint64_t ReadUnsigned(const nlohmann::json& object, const char* key, uint64_t max) {
  const auto& value = Member(object, key);
  if (!value.is_number_integer()) WrongType(key, "unsigned number", value);
  if (!value.is_number_unsigned() && value.get<int64_t>() < 0) throw BadContent(std::string("'") + key + "' is negative");
  const auto number = platform::JsonInteger<uint64_t>(value);
  if (!number || *number > max) throw BadContent(std::string("'") + key + "' out of range");
  return *number;
}

std::vector<std::string> ReadStrings(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  if (!value.is_array()) WrongType(key, "array", value);
  std::vector<std::string> out;
  out.reserve(value.size());
  for (const auto& item : value) {
    if (!item.is_string()) WrongType(key, "array of strings", item);
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::vector<std::string> ReadAcceptFiles(const nlohmann::json& content) {
  const auto& list = Member(content, "accept_files");
  std::vector<std::string> accepted;
  if (list.is_null()) return accepted;
  if (!list.is_array()) WrongType("accept_files", "array", list);
  for (const auto& item : list) {
    std::string path = ReadString(item, "filepath");
    if (ReadBool(item, "accepted")) accepted.push_back(std::move(path));
  }
  return accepted;
}

std::vector<std::string> ReadCancelPaths(const nlohmann::json& content) { return ReadStrings(content, "filepaths"); }

PeerError ReadPeerError(const nlohmann::json& content) {
  PeerError error;
  error.filepath = ReadString(content, "filepath");
  error.code = ReadInt32(content, "errorCode");
  return error;
}

std::string ReadSucceedPath(const nlohmann::json& content) { return ReadString(content, "filepath"); }

std::vector<FileInfo> ReadOffer(const nlohmann::json& content) {
  const auto& list = Member(content, "fileinfos");
  if (!list.is_array()) WrongType("fileinfos", "array", list);
  std::vector<FileInfo> infos;
  infos.reserve(list.size());
  for (const auto& item : list) {
    FileInfo info;
    info.fid = static_cast<FileId>(ReadUnsigned(item, "fid", std::numeric_limits<FileId>::max()));
    info.filepath = ReadString(item, "filepath");
    info.size = ReadUnsigned(item, "size", std::numeric_limits<uint64_t>::max());
    infos.push_back(std::move(info));
  }
  return infos;
}

SourceMd5 ReadSourceMd5(const nlohmann::json& content) {
  SourceMd5 out;
  out.filepath = ReadString(content, "filepath");
  out.md5 = ReadString(content, "sourceMd5");
  return out;
}

PeerError ReadPeerErrorLenient(const nlohmann::json& content, std::string* error) {
  PeerError out;
  out.code = Unknow;
  try {
    out.filepath = ReadString(content, "filepath");
    out.code = ReadInt32(content, "errorCode");
  } catch (const BadContent& e) {
    if (error != nullptr) *error = e.what();
  }
  return out;
}

nlohmann::json ParseSetupText(const std::string& text) { return nlohmann::json::parse(text); }

uint32_t ReadMessagePipeId(const nlohmann::json& setup) {
  if (!setup.is_object() || !setup.contains(kKeyMessagePipeId)) return 0;
  return static_cast<uint32_t>(ReadUnsigned(setup, kKeyMessagePipeId, std::numeric_limits<uint32_t>::max()));
}

uint32_t ReadDataPid(const nlohmann::json& setup) {
  return static_cast<uint32_t>(ReadUnsigned(setup, kKeyDataPid, std::numeric_limits<uint32_t>::max()));
}

uint16_t ReadTransferPort(const nlohmann::json& setup) {
  return static_cast<uint16_t>(ReadUnsigned(setup, kKeyTransferPort, std::numeric_limits<uint16_t>::max()));
}

}  // namespace transfer
}  // namespace vexa
