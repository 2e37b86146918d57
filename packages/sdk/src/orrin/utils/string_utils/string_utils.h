// Text conversions of the SDK.
#pragma once

#include <string>

namespace kvs::utils {

// UTF-8 to UTF-16 code units, one per wchar_t (a character beyond U+FFFF
// becomes a surrogate pair). Throws std::range_error for text that is not
// valid UTF-8.
std::wstring ConvertToWString(const std::string& utf8);

}  // namespace kvs::utils
