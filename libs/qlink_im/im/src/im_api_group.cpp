#include "qlink_im/im_api_group.h"

namespace ms {
namespace im {

CreateGroupResponse::~CreateGroupResponse() = default;
GetGroupInfoResponse::~GetGroupInfoResponse() = default;
GetGroupMemberResponse::~GetGroupMemberResponse() = default;
GetGroupListResponse::~GetGroupListResponse() = default;

// Group management is not offered by this module: every call hands back
// an untouched response.

std::shared_ptr<CreateGroupResponse> CreateGroup(const CreateGroupInfo&) {
  return std::make_shared<CreateGroupResponse>();
}

std::shared_ptr<ms::BaseResponse> DeleteGroup(const unsigned long long&) {
  return std::make_shared<ms::BaseResponse>();
}

std::shared_ptr<ms::BaseResponse> JoinGroup(const unsigned long long&) { return std::make_shared<ms::BaseResponse>(); }

std::shared_ptr<ms::BaseResponse> AddGroupMember(const unsigned long long&, const std::set<std::string>&) {
  return std::make_shared<ms::BaseResponse>();
}

std::shared_ptr<GetGroupInfoResponse> GetGroupInfo(const unsigned long long&) {
  return std::make_shared<GetGroupInfoResponse>();
}

std::shared_ptr<GetGroupMemberResponse> GetGroupMember(const unsigned long long&) {
  return std::make_shared<GetGroupMemberResponse>();
}

std::shared_ptr<GetGroupListResponse> GetGroupList() { return std::make_shared<GetGroupListResponse>(); }

}  // namespace im
}  // namespace ms
