#include "orrin/utils/string_utils/string_utils.h"

#include <cstdint>
#include <stdexcept>

namespace kvs::utils {

std::wstring ConvertToWString(const std::string& utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const auto fail = [] { throw std::range_error("ConvertToWString: invalid UTF-8"); };
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    uint32_t code = 0;
    size_t extra = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      code = lead & 0x1F;
      extra = 1;
      min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      code = lead & 0x0F;
      extra = 2;
      min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      code = lead & 0x07;
      extra = 3;
      min = 0x10000;
    } else {
      fail();
    }
    if (utf8.size() - i - 1 < extra) fail();
    for (size_t k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) fail();
      code = (code << 6) | (next & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) fail();
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(code));
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace kvs::utils
