#include "wispcode/pin6.h"

#include "wispcode/pin_common.h"

namespace wispcode {

namespace {

constexpr uint32_t kNumberMask = (1u << 30) - 1;
constexpr int kTypeShift = 28;

const Pin6Layout::Layout kLayoutA{0, 0x0A000000u, 24, 24, 0, 0, 26, 2, nullptr, 0};
const Pin6Layout::Layout kLayoutB{1, 0xAC100000u, 20, 20, 22, 3, 25, 3, v1::kPinBExchange.data(),
                                  v1::kPinBExchange.size()};
const Pin6Layout::Layout kLayoutC{2, 0xC0A80000u, 16, 16, 18, 4, 22, 6, v1::kPinCExchange.data(),
                                  v1::kPinCExchange.size()};

constexpr uint32_t Mask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

}  // namespace

Pin6Layout::Pin6Layout(uint64_t number, const Layout& layout)
    : number_(static_cast<uint32_t>(number & kNumberMask)), layout_(layout) {}

void Pin6Layout::SetField(int shift, int bits, uint32_t value) {
  const uint32_t mask = Mask(bits) << shift;
  number_ = (number_ & ~mask) | ((value << shift) & mask);
}

uint32_t Pin6Layout::Field(int shift, int bits) const { return (number_ >> shift) & Mask(bits); }

void Pin6Layout::InsertIp(uint32_t address) { number_ = address & kNumberMask; }

void Pin6Layout::InsertPort(uint8_t port_index) { SetField(layout_.port_shift, 2, port_index); }

void Pin6Layout::InsertRandomNum() {
  if (layout_.random_bits == 0) return;
  SetField(layout_.random_shift, layout_.random_bits, detail::DrawRandom(1u << layout_.random_bits));
}

void Pin6Layout::InsertType() { SetField(kTypeShift, 2, layout_.type); }

void Pin6Layout::DoSwap() {
  for (size_t i = 0; i < layout_.exchange_count; ++i) {
    const int a = layout_.exchange[i].random;
    const int b = layout_.exchange[i].other;
    const uint32_t bit_a = (number_ >> a) & 1;
    const uint32_t bit_b = (number_ >> b) & 1;
    if (bit_a != bit_b) number_ ^= (1u << a) | (1u << b);
  }
}

void Pin6Layout::InsertCheckNum() {
  SetField(layout_.check_shift, layout_.check_bits, Field(0, layout_.check_bits));
}

std::string Pin6Layout::GetResult() { return NumberToPin(number_, 6, v1::kAlphabet); }

std::string Pin6Layout::ParseIp() { return U32ToIpv4Str(layout_.block | Field(0, layout_.address_bits)); }

uint8_t Pin6Layout::ParsePortIndex() { return static_cast<uint8_t>(Field(layout_.port_shift, 2)); }

bool Pin6Layout::CheckPin() {
  return Field(kTypeShift, 2) == layout_.type &&
         Field(layout_.check_shift, layout_.check_bits) == Field(0, layout_.check_bits);
}

PinA::PinA(uint64_t number) : Pin6Layout(number, kLayoutA) {}
PinB::PinB(uint64_t number) : Pin6Layout(number, kLayoutB) {}
PinC::PinC(uint64_t number) : Pin6Layout(number, kLayoutC) {}

}  // namespace wispcode
