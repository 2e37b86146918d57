#include "remote_input/common/data/key_mapper.h"

#include <stdexcept>

namespace vexa {
namespace ril {

namespace {

constexpr uint32_t kShift = 56;

struct Row {
  key::Code code;
  int32_t native;
  bool shifted;
};

// One row per native key, in ascending code order; US keyboard.
constexpr Row kRows[] = {
    // control
    {0x0001, 57, false},  // Caps Lock
    {0x0004, 53, false},  // Escape
    {0x0005, 48, false},  // Tab
    {0x0006, 51, false},  // Backspace
    {0x0007, 36, false},  // Return
    {0x000B, 117, false},  // Forward Delete
    {0x000C, 115, false},  // Home
    {0x000D, 119, false},  // End
    {0x000E, 116, false},  // Page Up
    {0x000F, 121, false},  // Page Down
    // arrows: left, up, right, down
    {0x0101, 123, false},
    {0x0102, 126, false},
    {0x0103, 124, false},
    {0x0104, 125, false},
    // modifiers
    {0x0201, 56, false},  // Shift
    {0x0201, 60, false},
    {0x0202, 59, false},  // Control
    {0x0202, 62, false},
    {0x0203, 55, false},  // Command
    {0x0204, 58, false},  // Option
    {0x0204, 61, false},
    // F1..F20
    {0x0301, 122, false},
    {0x0302, 120, false},
    {0x0303, 99, false},
    {0x0304, 118, false},
    {0x0305, 96, false},
    {0x0306, 97, false},
    {0x0307, 98, false},
    {0x0308, 100, false},
    {0x0309, 101, false},
    {0x030A, 109, false},
    {0x030B, 103, false},
    {0x030C, 111, false},
    {0x030D, 105, false},
    {0x030E, 107, false},
    {0x030F, 113, false},
    {0x0310, 106, false},
    {0x0311, 64, false},
    {0x0312, 79, false},
    {0x0313, 80, false},
    {0x0314, 90, false},
    // punctuation
    {0x0401, 50, false},  // `
    {0x0402, 50, true},   // ~
    {0x0403, 18, true},   // !
    {0x0404, 19, true},   // @
    {0x0405, 20, true},   // #
    {0x0406, 21, true},   // $
    {0x0407, 23, true},   // %
    {0x0408, 22, true},   // ^
    {0x0409, 26, true},   // &
    {0x040A, 28, true},   // *
    {0x040B, 25, true},   // (
    {0x040C, 29, true},   // )
    {0x040D, 27, false},  // -
    {0x040E, 27, true},   // _
    {0x040F, 24, false},  // =
    {0x0410, 24, true},   // +
    {0x0411, 33, false},  // [
    {0x0412, 33, true},   // {
    {0x0413, 30, false},  // ]
    {0x0414, 30, true},   // }
    {0x0415, 42, false},  // backslash
    {0x0416, 42, true},   // |
    {0x0417, 41, false},  // ;
    {0x0418, 41, true},   // :
    {0x0419, 39, false},  // '
    {0x041A, 39, true},   // "
    {0x041B, 43, false},  // ,
    {0x041C, 43, true},   // <
    {0x041D, 47, false},  // .
    {0x041E, 47, true},   // >
    {0x041F, 44, false},  // /
    {0x0420, 44, true},   // ?
    {0x0421, 49, false},  // space
    // digits 1..9, 0
    {0x0501, 18, false},
    {0x0502, 19, false},
    {0x0503, 20, false},
    {0x0504, 21, false},
    {0x0505, 23, false},
    {0x0506, 22, false},
    {0x0507, 26, false},
    {0x0508, 28, false},
    {0x0509, 25, false},
    {0x050A, 29, false},
    // letters A..Z
    {0x0601, 0, false},
    {0x0602, 11, false},
    {0x0603, 8, false},
    {0x0604, 2, false},
    {0x0605, 14, false},
    {0x0606, 3, false},
    {0x0607, 5, false},
    {0x0608, 4, false},
    {0x0609, 34, false},
    {0x060A, 38, false},
    {0x060B, 40, false},
    {0x060C, 37, false},
    {0x060D, 46, false},
    {0x060E, 45, false},
    {0x060F, 31, false},
    {0x0610, 35, false},
    {0x0611, 12, false},
    {0x0612, 15, false},
    {0x0613, 1, false},
    {0x0614, 17, false},
    {0x0615, 32, false},
    {0x0616, 9, false},
    {0x0617, 13, false},
    {0x0618, 7, false},
    {0x0619, 16, false},
    {0x061A, 6, false},
    // keypad 0..9, divide, multiply, minus, plus, Enter, decimal point
    {0x0701, 82, false},
    {0x0702, 83, false},
    {0x0703, 84, false},
    {0x0704, 85, false},
    {0x0705, 86, false},
    {0x0706, 87, false},
    {0x0707, 88, false},
    {0x0708, 89, false},
    {0x0709, 91, false},
    {0x070A, 92, false},
    {0x070B, 75, false},
    {0x070C, 67, false},
    {0x070D, 78, false},
    {0x070E, 69, false},
    {0x070F, 76, false},
    {0x0710, 65, false},
};

}  // namespace

KeyMapper::KeyMapper() {
  MakeNativeKeyToKeyMap();
  MakeKeyToNativeKeyMap();
}

void KeyMapper::MakeNativeKeyToKeyMap() {
  for (const Row& row : kRows) {
    NativeKey native;
    native.code = row.native;
    if (row.shifted) native.modifiers.push_back(kShift);
    native_to_code_.emplace(std::move(native), row.code);
  }
}

void KeyMapper::MakeKeyToNativeKeyMap() {
  // Ascending order: of two keys for one code the greater (right-hand) wins.
  for (const auto& entry : native_to_code_) code_to_native_[entry.second] = entry.first;
  code_to_native_[0x0203] = NativeKey{55, {}};
}

NativeKey KeyMapper::MapToNativeKey(key::Code code) const {
  try {
    return code_to_native_.at(code);
  } catch (const std::out_of_range&) {
    return NativeKey{};
  }
}

NativeKey MapToNativeKey(key::Code code) {
  static const KeyMapper mapper;
  return mapper.MapToNativeKey(code);
}

}  // namespace ril
}  // namespace vexa
