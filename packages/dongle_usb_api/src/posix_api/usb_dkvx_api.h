// BSD-style socket calls run on the USB dongle: each call sends one request
// record through the HID report transport and waits for the dongle's answer.
// Results: the dongle's value when 0 or more, its negative values minus 6500,
// or one of the interface's own codes below.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// IPv4 address in the layout the request records copy: byte 0 length (16),
// byte 1 family, bytes 2-3 port, bytes 4-7 address (both network order),
// then 8 zero bytes.
struct UsbSockAddrIn {
  uint8_t sin_len;
  uint8_t sin_family;
  uint16_t sin_port;
  uint32_t sin_addr;
  uint8_t sin_zero[8];
};

enum {
  kUsbErrSend = -6001,        // the request could not be sent
  kUsbErrNoMemory = -6002,    // no memory for the request or the answer
  kUsbErrNullPointer = -6003, // a required pointer is null
  kUsbErrFit = -6005,         // the data does not fit, or the answer is shorter than it says
  kUsbErrNoAnswer = -6006,    // no usable answer (time limit, empty answer)
  kUsbErrCancelled = -6007,   // cancelled, or the answer exceeded its buffer
  kUsbErrNoResult = -6008,    // the answer's length field is 0
  kUsbErrBadFd = -6011,       // not an open dongle socket
};

int UsbSocket(int domain, int type, int protocol);
int UsbBind(int fd, const struct UsbSockAddrIn* address, int length);
int UsbConnect(int fd, const struct UsbSockAddrIn* address, int length);
int UsbClose(int fd);
int UsbSend(int fd, const char* data, int length, int flags);
int UsbRecv(int fd, char* buffer, int length, int flags);
int UsbSendto(int fd, const void* data, int length, unsigned flags, const struct UsbSockAddrIn* to, int toLength);
int UsbRecvfrom(int fd, void* buffer, int length, unsigned flags, struct UsbSockAddrIn* from, int* fromLength);
// Wakes every waiting call of fd (each returns -6007) and tells the dongle.
void UsbSocketCancel(int fd);

#ifdef __cplusplus
}  // extern "C"

namespace dkvx {

// Answer wait limits in milliseconds (0: none).
struct WaitLimits {
  unsigned control_ms = 660;  // socket, bind, connect, close
  unsigned send_ms = 2300;
  unsigned sendto_ms = 600;
};
void SetWaitLimits(const WaitLimits& limits);
WaitLimits GetWaitLimits();

// Largest data length one send or sendto request can carry.
constexpr int kMaxSendLength = 2084864 - 24;
constexpr int kMaxSendtoLength = 2084864 - 44;

// Decoding of an answer record of `received` bytes (what the wait returned).
// Nothing past `received` is read.
// Codes 1 to 5 and 7: the mapped result.
int DecodeResultAnswer(const uint8_t* answer, size_t received);
// Code 6: copies the data to buffer (length bytes at most).
int DecodeRecvAnswer(const uint8_t* answer, size_t received, char* buffer, int length);
// Code 8: writes the sender and its length, copies the data.
int DecodeRecvfromAnswer(const uint8_t* answer, size_t received, void* buffer, int length,
                         UsbSockAddrIn* from, int* fromLength);

}  // namespace dkvx
#endif
