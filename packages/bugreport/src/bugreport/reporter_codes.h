// Result codes of the bug-report package: 0 success, an HTTP status other
// than 200 as it came, -1 no response, and these.
#pragma once

namespace bugreport {

enum ResultCode : int {
  kZipFailed = -1204,
  kOpenFileFailed = -1205,
  kInvalidData = -1208,
  kEmptySavePath = -1210,
  kSaveDirMissing = -1211,
  kNoDiskSpace = -1212,
};

}  // namespace bugreport
