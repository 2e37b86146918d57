// The pull requests of the single-chat and group streams, their one-way
// acknowledgements (a pull of size 0) and the handlers of the pull and
// conversation-list replies.
#pragma once

#include <cstdint>
#include <string>

#include "qlink_base/api.h"

namespace ms {
namespace im {

// {"method": "syncMsg", "data": {"multi_sync", "tseq", "size"[, "ignore_tseq"]}}
// as styled text; "ignore_tseq" only when ignoreSeq is not 0.
std::string CreatePullSingleMsgReq(uint64_t tseq, uint32_t size, uint64_t ignoreSeq, bool multiSync);
// {"method": "syncMessage", "data": {"target_type", "target_id", "sync_seq", "size"}}
std::string CreatePullGroupMsgReq(int targetType, const std::string& targetId, uint64_t syncSeq, uint32_t size);

// One-way acknowledgements; a refused one is logged and dropped.
void PullSingleMsgAck(uint64_t tseq, int size, bool multiSync, uint64_t ignoreSeq);
void PullGroupMsgAck(int targetType, const std::string& targetId, uint64_t syncSeq);

// Reply handlers; context is the stream's sync key (the request's mid for
// the conversation list).
void PullSingleMsgCallback(const std::string& data, const std::string& context, const ms::AppException& error);
void PullGroupMsgCallback(const std::string& data, const std::string& context, const ms::AppException& error);
void GetConvCallback(const std::string& data, const std::string& context, const ms::AppException& error);

struct IMMessage;
// A read receipt in an operate message ({"id": 12, "data": {"time",
// "msg_ids"}}) marks those local single messages read.
void IMNotifyDeal(const IMMessage& msg);

}  // namespace im
}  // namespace ms
