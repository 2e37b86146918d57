// The file list of a sending or receiving task, indexed by fid and by path.
// Lookups answer fid 0 or an empty entry for what they do not know.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "file_transfer/common/file_transfer_types.h"

namespace vexa {
namespace transfer {

class TaskFileinfos {
 public:
  TaskFileinfos() = default;
  // A later entry with the same fid or path overwrites the earlier one.
  explicit TaskFileinfos(const std::vector<FileInfo>& infos);

  // Known path with a fid other than 0.
  bool Exists(const std::string& filepath) const;
  FileId GetId(const std::string& filepath) const;
  FileInfo GetInfo(FileId fid) const;
  FileInfo GetInfo(const std::string& filepath) const;
  void Remove(const std::string& filepath);
  bool Empty() const { return infos_.empty(); }

 private:
  std::unordered_map<FileId, FileInfo> infos_;
  std::unordered_map<std::string, FileId> ids_;
  bool flag_ = false;  // kept for layout; nothing reads it
};

}  // namespace transfer
}  // namespace vexa
