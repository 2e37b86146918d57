// Per-file value types shared by both directions of file transfer.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {
namespace transfer {

using FileId = uint16_t;

struct FileInfo {
  FileId fid = 0;
  std::string filepath;
  uint64_t size = 0;
  std::string md5;
};

// The enumerator names double as log texts.
enum TransferState : int32_t {
  Waiting = 0,
  Transfering = 1,
  Md5Checking = 2,
  Succeed = 3,
};

enum ErrorCode : int32_t {
  FileNotFound = 1,
  FileOpenFailed = 2,
  DataError = 3,
  SizeMismatch = 4,
  Md5Mismatch = 5,
  Md5CalculateFailed = 6,
  RenameFailed = 7,
  NetworkError = 8,
  RemoteCancelled = 9,
  FileReadFailed = 10,
  FileWriteFailed = 11,
  SessionDisconnected = 12,
  NotEnoughSpace = 13,
  Unknow = 255,
};

struct FilePacket {
  enum PacketType : uint8_t {
    kSessionId = 0,  // payload: the sender's local session UUID, fid 0
    kSlice = 1,      // more slices of the same fid follow
    kLastSlice = 2,  // the last slice of a file
  };
};

// "" for a value outside the table.
const char* ToString(TransferState state);
const char* ToString(ErrorCode code);

}  // namespace transfer
}  // namespace vexa
