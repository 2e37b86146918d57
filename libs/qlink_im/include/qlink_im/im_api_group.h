// Group management: placeholders. Each call answers at once with a fresh
// response (code -21, nothing filled), sends nothing, logs nothing and
// touches no state; it may be called from any thread, also before InitIM.
// Group messages go through the sync, history and local-store calls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlink_base/api.h"

namespace ms {
namespace im {

// What the application fills to create a group; not read here.
struct CreateGroupInfo {
  std::string name;
  std::string notice;
  std::set<std::string> members;
  uint32_t max_size = 0;
};

class CreateGroupResponse : public ms::BaseResponse {
 public:
  ~CreateGroupResponse() override;
  uint64_t gid = 0;
};

class GetGroupInfoResponse : public ms::BaseResponse {
 public:
  ~GetGroupInfoResponse() override;
  std::string name;
  uint64_t gid = 0;
  std::string owner;
  std::string notice;
  uint32_t max_size = 0;
};

class GetGroupMemberResponse : public ms::BaseResponse {
 public:
  ~GetGroupMemberResponse() override;
  std::map<std::string, uint32_t> members;  // uid -> role
};

class GetGroupListResponse : public ms::BaseResponse {
 public:
  struct Group {
    std::string name;
    uint64_t gid = 0;
  };
  ~GetGroupListResponse() override;
  std::vector<Group> groups;
};

std::shared_ptr<CreateGroupResponse> CreateGroup(const CreateGroupInfo& info);
std::shared_ptr<ms::BaseResponse> DeleteGroup(const unsigned long long& gid);
std::shared_ptr<ms::BaseResponse> JoinGroup(const unsigned long long& gid);
std::shared_ptr<ms::BaseResponse> AddGroupMember(const unsigned long long& gid, const std::set<std::string>& members);
std::shared_ptr<GetGroupInfoResponse> GetGroupInfo(const unsigned long long& gid);
std::shared_ptr<GetGroupMemberResponse> GetGroupMember(const unsigned long long& gid);
std::shared_ptr<GetGroupListResponse> GetGroupList();

}  // namespace im
}  // namespace ms
