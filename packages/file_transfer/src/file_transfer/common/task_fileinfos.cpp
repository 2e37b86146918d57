#include "file_transfer/common/task_fileinfos.h"

namespace vexa {
namespace transfer {

TaskFileinfos::TaskFileinfos(const std::vector<FileInfo>& infos) {
  (void)flag_;
  for (const auto& info : infos) {
    infos_[info.fid] = info;
    ids_[info.filepath] = info.fid;
  }
}

bool TaskFileinfos::Exists(const std::string& filepath) const { return GetId(filepath) != 0; }

FileId TaskFileinfos::GetId(const std::string& filepath) const {
  auto it = ids_.find(filepath);
  return it == ids_.end() ? 0 : it->second;
}

FileInfo TaskFileinfos::GetInfo(FileId fid) const {
  auto it = infos_.find(fid);
  return it == infos_.end() ? FileInfo{} : it->second;
}

FileInfo TaskFileinfos::GetInfo(const std::string& filepath) const { return GetInfo(GetId(filepath)); }

void TaskFileinfos::Remove(const std::string& filepath) {
  infos_.erase(GetId(filepath));
  ids_.erase(filepath);
}

}  // namespace transfer
}  // namespace vexa
