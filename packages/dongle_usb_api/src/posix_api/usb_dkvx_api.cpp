// The dongle socket calls. Each public call forwards to its ut twin.
#include "posix_api/usb_dkvx_api.h"

#include <arpa/inet.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "kvlog/log_fmt.h"
#include "usb_interface/buffer_manager.h"
#include "usb_interface/host_usb_sender.h"
#include "usb_interface/mediator.h"
#include "usb_interface/socket_manager.h"
#include "usb_interface/sync_receiver.h"

namespace dkvx {
namespace {

constexpr const char* kTag = "DKVX_API";

enum Code : uint16_t {
  kSocket = 1,
  kBind = 2,
  kConnect = 3,
  kClose = 4,
  kSend = 5,
  kRecv = 6,
  kSendto = 7,
  kRecvfrom = 8,
  kCancel = 0xF0,
};

constexpr size_t kHeader = 12;
constexpr size_t kPlainAnswer = 16;
constexpr size_t kRecvExtra = 16;
constexpr size_t kRecvfromExtra = 36;
constexpr size_t kRecvfromFixed = 24;  // sender, its length and padding before the data
// Answers above this are refused by the transport, so no buffer needs more.
constexpr size_t kAnswerCap = usb::SyncReceiver::kMaxAnswer;

std::mutex g_limits_mutex;
WaitLimits g_limits;
std::recursive_mutex op_mutex;

usb::Mediator* M() { return usb::Mediator::GetInstance(); }

void PutI32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetI32(const uint8_t* p) {
  uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return static_cast<int32_t>(u);
}

int MapResult(int32_t r) {
  if (r >= 0) return r;
  int64_t mapped = int64_t(r) - 6500;
  return mapped < INT_MIN ? INT_MIN : static_cast<int>(mapped);
}

// A zero-filled request record with its header, or false without memory.
bool MakeRequest(std::vector<uint8_t>& req, Code code, size_t size) {
  try {
    req.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  req[0] = 1;
  req[2] = static_cast<uint8_t>(code);
  req[3] = static_cast<uint8_t>(code >> 8);
  return true;
}

// Family, zero, port and address as the caller's struct holds them, then 4 zero bytes.
void PutAddress(uint8_t* p, const UsbSockAddrIn& a) {
  p[0] = a.sin_family;
  p[1] = 0;
  std::memcpy(p + 2, &a.sin_port, 2);
  std::memcpy(p + 4, &a.sin_addr, 4);
}

std::string AddressText(const UsbSockAddrIn& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof(text));
  return text;
}

// Sends the request; true with its op id. The sender's failures are -1, -6
// and -10; op ids from 0x80000000 up come back as negative ints too, and an
// op id is known by being registered.
bool Send(std::vector<uint8_t>& req, unsigned* op_id) {
  int ret = M()->GetSender()->SendBuffer(req.data(), static_cast<unsigned>(req.size()));
  if (ret > 0) {
    *op_id = static_cast<unsigned>(ret);
    return true;
  }
  if (ret == 0) return false;
  if ((ret == -1 || ret == -6 || ret == -10) && !M()->GetBufferManager()->IsVaildId(static_cast<unsigned>(ret)))
    return false;
  *op_id = static_cast<unsigned>(ret);
  return true;
}

// The answer's length, or -6007 (cancelled, or longer than the buffer), -6006.
int Wait(unsigned op_id, std::vector<uint8_t>& answer, unsigned limit_ms) {
  int got = M()->GetSyncReceiver()->ReceiverBuffer(op_id, answer.data(), static_cast<unsigned>(answer.size()),
                                                   limit_ms, 0);
  if (got == -5) return kUsbErrCancelled;
  if (got <= 0) return kUsbErrNoAnswer;
  return got;
}

bool MakeAnswer(std::vector<uint8_t>& answer, size_t size) {
  try {
    answer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

WaitLimits Limits() {
  std::lock_guard<std::mutex> lock(g_limits_mutex);
  return g_limits;
}

bool IsOpen(int fd) {
  if (M()->GetSocketManager()->IsVaildSocket(fd)) return true;
  KVLOGI(kTag, "Invaild socket fd : {}", fd);
  return false;
}

// Common checks of the answer's length field: 0 when usable.
int CheckLength(const uint8_t* a, size_t received, int32_t* n) {
  if (received < 8) return kUsbErrNoAnswer;
  *n = GetI32(a + 4);
  if (*n == 0) return kUsbErrNoResult;
  if (*n < 4 || size_t(*n) > received - 8) {
    KVLOGE(kTag, "answer length {} is more than the {} bytes received", *n, received);
    return kUsbErrFit;
  }
  return 0;
}

// Bind and connect share their record.
int AddressCall(Code code, int fd, const UsbSockAddrIn* address) {
  if (!IsOpen(fd)) return kUsbErrBadFd;
  if (!address) return kUsbErrNullPointer;
  std::vector<uint8_t> req;
  if (!MakeRequest(req, code, 28)) return kUsbErrNoMemory;
  PutI32(&req[12], fd);
  PutAddress(&req[16], *address);
  unsigned op_id = 0;
  if (!Send(req, &op_id)) return kUsbErrSend;
  M()->GetSocketManager()->RegisterOpId(fd, op_id);
  std::vector<uint8_t> answer;
  if (!MakeAnswer(answer, kPlainAnswer)) {
    M()->GetSocketManager()->ReleaseOpId(fd, op_id);
    M()->GetBufferManager()->Release(op_id);
    return kUsbErrNoMemory;
  }
  int got = Wait(op_id, answer, Limits().control_ms);
  M()->GetSocketManager()->ReleaseOpId(fd, op_id);
  if (got < 0) return got;
  return DecodeResultAnswer(answer.data(), size_t(got));
}

}  // namespace

void SetWaitLimits(const WaitLimits& limits) {
  std::lock_guard<std::mutex> lock(g_limits_mutex);
  g_limits = limits;
}

WaitLimits GetWaitLimits() { return Limits(); }

int DecodeResultAnswer(const uint8_t* a, size_t received) {
  int32_t n = 0;
  if (int bad = CheckLength(a, received, &n)) return bad;
  return MapResult(GetI32(a + 8));
}

int DecodeRecvAnswer(const uint8_t* a, size_t received, char* buffer, int length) {
  int32_t n = 0;
  if (int bad = CheckLength(a, received, &n)) return bad;
  size_t data = size_t(n) - 4;
  if (length < 0 || data > size_t(length)) {
    KVLOGE(kTag, "recv len is errro");
    return kUsbErrFit;
  }
  if (data) std::memcpy(buffer, a + kHeader, data);
  return MapResult(GetI32(a + 8));
}

int DecodeRecvfromAnswer(const uint8_t* a, size_t received, void* buffer, int length, UsbSockAddrIn* from,
                         int* fromLength) {
  if (received < 8) return kUsbErrNoAnswer;
  int32_t n = GetI32(a + 4);
  if (n == 0) return kUsbErrNoResult;
  // The sender's fields, as far as they arrived.
  if (received >= 20) {
    from->sin_family = a[12];
    std::memcpy(&from->sin_port, a + 14, 2);
    std::memcpy(&from->sin_addr, a + 16, 4);
  }
  if (received >= 28) *fromLength = GetI32(a + 24);
  if (n < 4 || size_t(n) > received - 8) {
    KVLOGE(kTag, "answer length {} is more than the {} bytes received", n, received);
    return kUsbErrFit;
  }
  int32_t result = GetI32(a + 8);
  if (result < 0) return MapResult(result);
  if (size_t(n) < kRecvfromFixed || length < 0 || size_t(n) - kRecvfromFixed > size_t(length)) {
    KVLOGE(kTag, "recv len is error，recvlen = %d, param len = %d");
    return kUsbErrFit;
  }
  size_t data = size_t(n) - kRecvfromFixed;
  if (data) std::memcpy(buffer, a + 8 + kRecvfromFixed, data);
  return result;
}

}  // namespace dkvx

using namespace dkvx;

namespace {

int utUsbSocket(int domain, int type, int protocol) {
  KVLOGI(kTag, "Create Socket domain:{}, type:{}, protocol:{}", domain, type, protocol);
  std::vector<uint8_t> req;
  if (!MakeRequest(req, kSocket, 24)) return kUsbErrNoMemory;
  PutI32(&req[12], domain);
  PutI32(&req[16], type);
  PutI32(&req[20], protocol);
  unsigned op_id = 0;
  if (!Send(req, &op_id)) return kUsbErrSend;
  std::vector<uint8_t> answer;
  if (!MakeAnswer(answer, kPlainAnswer)) {
    M()->GetBufferManager()->Release(op_id);
    return kUsbErrNoMemory;
  }
  int got = Wait(op_id, answer, Limits().control_ms);
  if (got < 0) return got;
  int result = DecodeResultAnswer(answer.data(), size_t(got));
  if (result >= 0) M()->GetSocketManager()->AddSocket(result);
  return result;
}

int utUsbBind(int fd, const UsbSockAddrIn* address, int) {
  if (address && M()->GetSocketManager()->IsVaildSocket(fd))
    KVLOGI(kTag, "Bind sockfd:{},sin_family:{}, port:{},sin_addr:{}", fd, address->sin_family,
           ntohs(address->sin_port), AddressText(*address));
  return AddressCall(kBind, fd, address);
}

int utUsbConnect(int fd, const UsbSockAddrIn* address, int) {
  if (address && M()->GetSocketManager()->IsVaildSocket(fd))
    KVLOGI(kTag, "Connnect sockfd:{},sin_family:{},sin_port:{},sin_addr:{}", fd, address->sin_family,
           ntohs(address->sin_port), AddressText(*address));
  return AddressCall(kConnect, fd, address);
}

void utUsbSocketCancel(int fd) {
  std::lock_guard<std::recursive_mutex> lock(op_mutex);
  KVLOGI(kTag, "sockfd:{}  Cancel", fd);
  M()->GetSocketManager()->ReleaseSocket(fd);
  if (!IsOpen(fd)) return;
  std::vector<uint8_t> req;
  if (!MakeRequest(req, kCancel, 16)) return;
  PutI32(&req[12], fd);
  unsigned op_id = 0;
  // A notice only: its answer, if any, is dropped.
  if (Send(req, &op_id)) M()->GetBufferManager()->Release(op_id);
}

int utUsbClose(int fd) {
  {
    std::lock_guard<std::recursive_mutex> lock(op_mutex);
    KVLOGI(kTag, "sockfd:{}  Close", fd);
    utUsbSocketCancel(fd);
    M()->GetSocketManager()->RemoveSocket(fd);
  }
  std::vector<uint8_t> req;
  if (!MakeRequest(req, kClose, 16)) return kUsbErrNoMemory;
  PutI32(&req[12], fd);
  unsigned op_id = 0;
  bool sent = Send(req, &op_id);
  KVLOGI(kTag, "UsbClose sende buffer ret: {}", sent ? int(op_id) : kUsbErrSend);
  if (!sent) return kUsbErrSend;
  std::vector<uint8_t> answer;
  if (!MakeAnswer(answer, kPlainAnswer)) {
    M()->GetBufferManager()->Release(op_id);
    return kUsbErrNoMemory;
  }
  int got = Wait(op_id, answer, Limits().control_ms);
  if (got < 0) return got;
  return DecodeResultAnswer(answer.data(), size_t(got));
}

// Send and sendto: the request is built by fill, then waited on with limit.
int SendCall(int fd, std::vector<uint8_t>& req, unsigned limit_ms) {
  unsigned op_id = 0;
  if (!Send(req, &op_id)) {
    KVLOGI(kTag, "SendBuffer Error");
    return kUsbErrSend;
  }
  std::vector<uint8_t>().swap(req);
  M()->GetSocketManager()->RegisterOpId(fd, op_id);
  std::vector<uint8_t> answer;
  if (!MakeAnswer(answer, kPlainAnswer)) {
    M()->GetSocketManager()->ReleaseOpId(fd, op_id);
    M()->GetBufferManager()->Release(op_id);
    return kUsbErrNoMemory;
  }
  int got = Wait(op_id, answer, limit_ms);
  M()->GetSocketManager()->ReleaseOpId(fd, op_id);
  if (got < 0) {
    KVLOGI(kTag, "recv ret {} , op_id is : {}", got, op_id);
    return got;
  }
  return DecodeResultAnswer(answer.data(), size_t(got));
}

int utUsbSend(int fd, const char* data, int length, int flags) {
  if (!IsOpen(fd)) return kUsbErrBadFd;
  if (length > 0 && !data) return kUsbErrNullPointer;
  if (length < 0 || length > kMaxSendLength) {
    KVLOGE(kTag, "send length {} is out of 0..{}", length, kMaxSendLength);
    return kUsbErrSend;
  }
  std::vector<uint8_t> req;
  if (!MakeRequest(req, kSend, 24 + size_t(length))) return kUsbErrNoMemory;
  PutI32(&req[12], fd);
  PutI32(&req[16], length);
  PutI32(&req[20], flags);
  if (length) std::memcpy(&req[24], data, size_t(length));
  return SendCall(fd, req, Limits().send_ms);
}

int utUsbSendto(int fd, const void* data, int length, unsigned flags, const UsbSockAddrIn* to, int toLength) {
  if (!IsOpen(fd)) return kUsbErrBadFd;
  if (!data || !to) return kUsbErrNullPointer;
  if (length < 0 || length > kMaxSendtoLength) {
    KVLOGE(kTag, "sendto length {} is out of 0..{}", length, kMaxSendtoLength);
    return kUsbErrSend;
  }
  std::vector<uint8_t> req;
  if (!MakeRequest(req, kSendto, 44 + size_t(length))) return kUsbErrNoMemory;
  PutI32(&req[12], fd);
  PutI32(&req[16], length);
  PutI32(&req[20], static_cast<int32_t>(flags));
  PutAddress(&req[24], *to);
  PutI32(&req[36], toLength);
  if (length) std::memcpy(&req[44], data, size_t(length));
  return SendCall(fd, req, Limits().sendto_ms);
}

// Receive and receive-from: sends the request and lists its op id under
// op_mutex, so a cancel either wakes the wait or comes before the check.
int ReceiveCall(Code code, int fd, int length, unsigned flags, size_t extra, std::vector<uint8_t>& answer) {
  unsigned op_id = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(op_mutex);
    if (!IsOpen(fd)) return kUsbErrBadFd;
    if (length < 0) return kUsbErrFit;
    std::vector<uint8_t> req;
    if (!MakeRequest(req, code, 24)) return kUsbErrNoMemory;
    PutI32(&req[12], fd);
    PutI32(&req[16], length);
    PutI32(&req[20], static_cast<int32_t>(flags));
    if (!MakeAnswer(answer, std::min<size_t>(size_t(length), kAnswerCap) + extra)) return kUsbErrNoMemory;
    if (!Send(req, &op_id)) return kUsbErrSend;
    M()->GetSocketManager()->RegisterOpId(fd, op_id);
  }
  int got = Wait(op_id, answer, 0);
  M()->GetSocketManager()->ReleaseOpId(fd, op_id);
  return got;
}

int utUsbRecv(int fd, char* buffer, int length, int flags) {
  if (!buffer) {
    if (!IsOpen(fd)) return kUsbErrBadFd;
    return kUsbErrNullPointer;
  }
  std::vector<uint8_t> answer;
  int got = ReceiveCall(kRecv, fd, length, static_cast<unsigned>(flags), kRecvExtra, answer);
  if (got < 0) return got;
  return DecodeRecvAnswer(answer.data(), size_t(got), buffer, length);
}

int utUsbRecvfrom(int fd, void* buffer, int length, unsigned flags, UsbSockAddrIn* from, int* fromLength) {
  if (!buffer || !from || !fromLength) {
    if (!IsOpen(fd)) return kUsbErrBadFd;
    return kUsbErrNullPointer;
  }
  std::vector<uint8_t> answer;
  int got = ReceiveCall(kRecvfrom, fd, length, flags, kRecvfromExtra, answer);
  if (got < 0) return got;
  return DecodeRecvfromAnswer(answer.data(), size_t(got), buffer, length, from, fromLength);
}

}  // namespace

extern "C" {

int UsbSocket(int domain, int type, int protocol) { return utUsbSocket(domain, type, protocol); }
int UsbBind(int fd, const UsbSockAddrIn* address, int length) { return utUsbBind(fd, address, length); }
int UsbConnect(int fd, const UsbSockAddrIn* address, int length) { return utUsbConnect(fd, address, length); }
int UsbClose(int fd) { return utUsbClose(fd); }
int UsbSend(int fd, const char* data, int length, int flags) { return utUsbSend(fd, data, length, flags); }
int UsbRecv(int fd, char* buffer, int length, int flags) { return utUsbRecv(fd, buffer, length, flags); }
int UsbSendto(int fd, const void* data, int length, unsigned flags, const UsbSockAddrIn* to, int toLength) {
  return utUsbSendto(fd, data, length, flags, to, toLength);
}
int UsbRecvfrom(int fd, void* buffer, int length, unsigned flags, UsbSockAddrIn* from, int* fromLength) {
  return utUsbRecvfrom(fd, buffer, length, flags, from, fromLength);
}
void UsbSocketCancel(int fd) { utUsbSocketCancel(fd); }

}  // extern "C"
