// Conversations and the messages of the local store. The remote calls are
// one blocking request each; the local ones reach the user's store through
// the sync handle and do nothing in MODE_DEFAULT (records stay at -21,
// counts are 0). Every record comes back as a shared pointer, never null.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "qlink_base/api.h"
#include "qlink_im/im_api.h"
#include "qlink_im/im_serial.h"

namespace ms {
namespace im {

class ConvListResponse : public ms::BaseResponse {
 public:
  ConvListResponse() = default;
  ConvListResponse(const ConvListResponse&) = default;
  ConvListResponse& operator=(const ConvListResponse&) = default;
  ~ConvListResponse() override;
  std::vector<Conversation> conv_list;
};

class ConvResponse : public ms::BaseResponse {
 public:
  ConvResponse() = default;
  ConvResponse(const ConvResponse&) = default;
  ConvResponse& operator=(const ConvResponse&) = default;
  ~ConvResponse() override;
  Conversation conv;
};

// ---- conversations on the server; the three updates also change the
// local copy, whatever the server answered.
std::shared_ptr<ConvListResponse> GetRemoteConvList(const unsigned long long& lastTime, const int& size);
std::shared_ptr<ms::BaseResponse> UpdateRemoteConvReadSeq(TargetType type, const std::string& id,
                                                          const unsigned long long& readSeq,
                                                          const unsigned long long& begin);
std::shared_ptr<ms::BaseResponse> UpdateRemoteConvTop(TargetType type, const std::string& id, bool on);
std::shared_ptr<ms::BaseResponse> UpdateRemoteConvNotdisturb(TargetType type, const std::string& id, bool on);

// ---- the local conversation list
// At most 500 listed conversations, highest sort key first.
std::shared_ptr<ConvListResponse> GetLocalConvList();
// Listed conversations below sortBound (0: any), highest first, at most size.
std::shared_ptr<ConvListResponse> GetLocalConvList(unsigned long long sortBound, int size);
// Lists the conversation at the top, creating it when absent.
std::shared_ptr<ms::BaseResponse> CreateLocalConv(TargetType type, const std::string& id);
// Deleted conversations included; an unknown one is an empty conv.
std::shared_ptr<ConvResponse> QueryLocalConv(TargetType type, const std::string& id);
// Hides the conversation from the list.
std::shared_ptr<ms::BaseResponse> DelLocalConv(TargetType type, const std::string& id);
std::shared_ptr<ms::BaseResponse> UpdateLocalConvReadSeq(TargetType type, const std::string& id,
                                                         const unsigned long long& readSeq);
std::shared_ptr<ms::BaseResponse> UpdateLocalConvTop(TargetType type, const std::string& id, bool on);
std::shared_ptr<ms::BaseResponse> UpdateLocalConvNotdisturb(TargetType type, const std::string& id, bool on);

// ---- local messages
// A copy of the stored message, else an empty one (msg_id 0).
std::shared_ptr<IMMessage> QueryLocalSingleMessage(const unsigned long long& msgId);
// Writes msg's content as the stored body.
std::shared_ptr<ms::BaseResponse> UpdateLocalSingleMessage(const unsigned long long& msgId,
                                                           std::shared_ptr<IMMessage> msg);
// Newest sequence first, below seq (0: no bound), at most count; msgType 0: all.
std::shared_ptr<PullHisMessageResponse> GetLocalSingleMessage(const std::string& peer, const std::string& appid,
                                                              unsigned long long seq, int count, int msgType);
std::shared_ptr<PullHisMessageResponse> GetLocalGroupMessage(const unsigned long long& gid, unsigned long long seq,
                                                             int count, int msgType);
std::shared_ptr<ms::BaseResponse> DeleteLocalSingleMessage(unsigned long long msgId);
std::shared_ptr<ms::BaseResponse> DeleteLocalGroupMessage(unsigned long long msgId);
// Messages older than time (Unix seconds).
std::shared_ptr<ms::BaseResponse> DeleteLocalSingleMessageByTime(int time);
std::shared_ptr<ms::BaseResponse> DeleteLocalGroupMessageByTime(int time);
std::shared_ptr<ms::BaseResponse> DeleteLocalAllSingleMessage();
std::shared_ptr<ms::BaseResponse> DeleteLocalAllGroupMessage();
// The whole conversation with peer.
std::shared_ptr<ms::BaseResponse> DeleteLocalSingleMessageByUid(const std::string& peer, const std::string& appid);

// ---- receipts and counts
// Tells peer which of its messages were read (a one-way push) and marks
// them read locally, also when the push failed.
std::shared_ptr<ms::BaseResponse> SetSingleReceipt(const std::set<unsigned long long>& msgIds,
                                                   const std::string& peer);
// Marks everything peer sent under appid read.
std::shared_ptr<ms::BaseResponse> MarkSingleAllMessagesAsRead(const std::string& peer, const std::string& appid);
// 1 unread, 0 read, -1 unknown or failed.
int GetSingleReceipt(unsigned long long msgId);
int GetSingleUnreadCount(const std::string& peer, const std::string& appid);
int GetAllSingleUnreadCount();
// Counted under the client core's application id; appid is not used.
int GetLocalSingleMessageNum(const std::string& peer, const std::string& appid);

}  // namespace im
}  // namespace ms
