#include "file_transfer/common/file_transfer_types.h"

namespace vexa {
namespace transfer {

const char* ToString(TransferState state) {
  switch (state) {
    case Waiting: return "Waiting";
    case Transfering: return "Transfering";
    case Md5Checking: return "Md5Checking";
    case Succeed: return "Succeed";
  }
  return "";
}

const char* ToString(ErrorCode code) {
  switch (code) {
    case FileNotFound: return "FileNotFound";
    case FileOpenFailed: return "FileOpenFailed";
    case DataError: return "DataError";
    case SizeMismatch: return "SizeMismatch";
    case Md5Mismatch: return "Md5Mismatch";
    case Md5CalculateFailed: return "Md5CalculateFailed";
    case RenameFailed: return "RenameFailed";
    case NetworkError: return "NetworkError";
    case RemoteCancelled: return "RemoteCancelled";
    case FileReadFailed: return "FileReadFailed";
    case FileWriteFailed: return "FileWriteFailed";
    case SessionDisconnected: return "SessionDisconnected";
    case NotEnoughSpace: return "NotEnoughSpace";
    case Unknow: return "Unknow";
  }
  return "";
}

}  // namespace transfer
}  // namespace vexa
