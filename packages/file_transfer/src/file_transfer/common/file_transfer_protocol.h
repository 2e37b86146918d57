// Names and numbers of the file-transfer wire: service identity, set-up
// keys, control messages and data-pipe names.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexa {
namespace transfer {

inline constexpr char kVersionName[] = "R.1.13.2-5a9708";
inline constexpr char kLogTag[] = "FILE_TRANSFER";

inline constexpr char kSenderServiceId[] = "file_transfer.sender";
inline constexpr char kReceiverServiceId[] = "file_transfer.receiver";

inline constexpr char kFeatureIndependentSessionPipe[] = "independent_session_pipe";
inline constexpr char kFeatureCrypto[] = "crypto";
inline constexpr char kFeatureStreamSplit[] = "stream_split";
inline constexpr char kFeatureUdc[] = "udc";
// In the order both services list them.
inline constexpr const char* kFeatures[] = {kFeatureIndependentSessionPipe, kFeatureCrypto, kFeatureStreamSplit,
                                            kFeatureUdc};

// Set-up keys.
inline constexpr char kKeyMessagePipeId[] = "messagePipeId";
inline constexpr char kKeyDataPid[] = "dataPid";
inline constexpr char kKeyTransferPort[] = "transferPort";

// Data-pipe names on the unified data channel.
inline constexpr char kSenderPipeName[] = "file_transfer_sender";
inline constexpr char kReceiverPipeName[] = "file_transfer_receiver";

// Control messages: id and idDesc.
inline constexpr uint32_t kMsgTransferRequest = 1;
inline constexpr uint32_t kMsgAcceptConfirmed = 100;
inline constexpr uint32_t kMsgSourceMd5 = 200;
inline constexpr uint32_t kMsgCancel = 201;
inline constexpr uint32_t kMsgError = 202;
inline constexpr uint32_t kMsgSucceed = 203;

inline constexpr char kDescTransferRequest[] = "[FILE_TRANSFER]TransferRequest";
inline constexpr char kDescAcceptConfirmed[] = "[FILE_TRANSFER]AcceptConfirmed";
inline constexpr char kDescSourceMd5[] = "[FILE_TRANSFER]SourceMd5";
inline constexpr char kDescCancel[] = "[FILE_TRANSFER]Cancel";
inline constexpr char kDescError[] = "[FILE_TRANSFER]Error";
inline constexpr char kDescSucceed[] = "[FILE_TRANSFER]Succeed";

// Data packets.
inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kSliceSize = 40960;

}  // namespace transfer
}  // namespace vexa
