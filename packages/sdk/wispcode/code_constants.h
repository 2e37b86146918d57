// Format constants of the connect codes. Every component that turns these
// codes into numbers or back (receivers, the ultrasonic payload, test peers)
// must use exactly these values: they define the format and are not secrets.
#pragma once

#include <array>
#include <cstdint>

namespace wispcode {

// A pair of bit positions swapped by a six-character layout; `random` lies in
// the layout's random field, `other` in its address or port field.
struct BitPair {
  int random;
  int other;
};

namespace v1 {

// The 32 characters of first-generation codes (A-Z without I and O, 2-9);
// a character's position is its 5-bit value.
inline constexpr char kAlphabet[] = "W8ZK4RMA2HYE7PCS9VBN3LUF6QGD5JXT";

// Exchange steps of the 172.16.0.0/12 (PinB) and 192.168.0.0/16 (PinC) layouts.
inline constexpr std::array<BitPair, 3> kPinBExchange{{{22, 5}, {23, 11}, {24, 17}}};
inline constexpr std::array<BitPair, 2> kPinCExchange{{{19, 7}, {21, 13}}};

}  // namespace v1

// Eight-character layout: for the random value r, bit 31 of the address word
// is stored at kOffsetArray[r].
inline constexpr std::array<int, 8> kOffsetArray{13, 29, 6, 22, 17, 3, 26, 10};

namespace v2 {

// Base-32 digits of second-generation letter codes.
inline constexpr char kCharSet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Bits kept by the folds: letter table (width 27) and address tables.
inline constexpr int kAlphaFoldBits = 9;
inline constexpr int kAddressFoldBits = 7;

// Digit-mixing radices; products 65,536 x 11 and 17,891,328 x 4.
inline constexpr std::array<uint32_t, 5> kRadix6{16, 11, 32, 8, 16};
inline constexpr std::array<uint32_t, 7> kRadix8{13, 64, 7, 16, 3, 16, 16};

}  // namespace v2

// Digits of base-38 connect-code numbers ("_" is 0, "=" is 37): the BLE
// discovery packet and the ultrasonic payload carry codes in this base.
inline constexpr char kBase38Alphabet[] = "_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ=";

}  // namespace wispcode
