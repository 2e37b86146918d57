#include "wispcode/pin_handler.h"

#include "wispcode/code_constants.h"

namespace wispcode {

namespace {

constexpr uint64_t kMask40 = (uint64_t{1} << 40) - 1;

// Index into kPortVector, or -1.
int PortIndex(uint16_t port) {
  for (size_t i = 0; i < kPortVector.size(); ++i) {
    if (kPortVector[i] == port) return static_cast<int>(i);
  }
  return -1;
}

uint32_t AddressWord(uint32_t address) {
  return (address >> 24) | ((address >> 8) & 0xFF00u) | ((address << 8) & 0xFF0000u) | (address << 24);
}

}  // namespace

std::string Pin6Handler::GeneratePin(const std::string& address, uint16_t port) {
  pin_.reset();
  uint32_t ip = 0;
  const int port_index = PortIndex(port);
  if (!Ipv4StrToU32(address, &ip) || port_index < 0) return {};
  if ((ip >> 24) == 10) {
    pin_ = std::make_unique<PinA>();
  } else if ((ip & 0xFFF00000u) == 0xAC100000u) {
    pin_ = std::make_unique<PinB>();
  } else if ((ip & 0xFFFF0000u) == 0xC0A80000u) {
    pin_ = std::make_unique<PinC>();
  } else {
    return {};
  }
  pin_->InsertIp(ip);
  pin_->InsertPort(static_cast<uint8_t>(port_index));
  pin_->InsertRandomNum();
  pin_->InsertType();
  pin_->DoSwap();
  pin_->InsertCheckNum();
  return pin_->GetResult();
}

bool Pin6Handler::SetByPinCode(const std::string& code) {
  pin_.reset();
  if (code.size() != 6) return false;
  const int64_t number = PinToNumber(code, v1::kAlphabet);
  if (number < 0) return false;
  switch ((number >> 28) & 3) {
    case 0:
      pin_ = std::make_unique<PinA>(number);
      break;
    case 1:
      pin_ = std::make_unique<PinB>(number);
      break;
    case 2:
      pin_ = std::make_unique<PinC>(number);
      break;
    default:
      return false;
  }
  return true;
}

PinAddress Pin6Handler::ParsePin(const std::string& code) {
  if (!SetByPinCode(code)) return {};
  pin_->DoSwap();
  return {pin_->ParseIp(), kPortVector[pin_->ParsePortIndex() & 3]};
}

bool Pin6Handler::CheckPin(const std::string& code) { return SetByPinCode(code) && pin_->CheckPin(); }

std::string Pin8Handler::GeneratePin(const std::string& address, uint16_t port) {
  number_ = 0;
  uint32_t ip = 0;
  const int port_index = PortIndex(port);
  if (!Ipv4StrToU32(address, &ip) || port_index < 0) return {};
  const uint32_t r = detail::DrawRandom(8);
  const int t = kOffsetArray[r];
  const uint32_t w = AddressWord(ip);
  uint64_t number = 0;
  for (int i = 0; i < 32; ++i) {
    const uint64_t bit = (w >> (31 - i)) & 1;
    number |= bit << ((t - i + 32) % 32);
  }
  number |= (number & 7) << 32;
  number |= static_cast<uint64_t>(port_index) << 35;
  number |= static_cast<uint64_t>(r) << 37;
  number_ = number;
  return NumberToPin(static_cast<int64_t>(number), 8, v1::kAlphabet);
}

bool Pin8Handler::SetByPinCode(const std::string& code) {
  number_ = 0;
  if (code.size() != 8) return false;
  const int64_t number = PinToNumber(code, v1::kAlphabet);
  if (number < 0) return false;
  number_ = static_cast<uint64_t>(number) & kMask40;
  return true;
}

PinAddress Pin8Handler::ParsePin(const std::string& code) {
  if (!SetByPinCode(code)) return {};
  const int t = kOffsetArray[(number_ >> 37) & 7];
  uint32_t w = 0;
  for (int i = 0; i < 32; ++i) {
    const uint32_t bit = static_cast<uint32_t>(number_ >> ((t - i + 32) % 32)) & 1;
    w |= bit << (31 - i);
  }
  const std::string ip = std::to_string(w & 0xFF) + "." + std::to_string((w >> 8) & 0xFF) + "." +
                         std::to_string((w >> 16) & 0xFF) + "." + std::to_string(w >> 24);
  return {ip, kPortVector[(number_ >> 35) & 3]};
}

bool Pin8Handler::CheckPin(const std::string& code) {
  return SetByPinCode(code) && ((number_ >> 32) & 7) == (number_ & 7);
}

}  // namespace wispcode
