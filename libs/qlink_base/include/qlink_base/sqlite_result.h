// The result of a statement or table operation of the SQLite helper: the
// SQLite code, the rows changed and the error text.
#pragma once

#include <cstdint>
#include <string>

namespace sqlite {

struct SqliteResult {
  int32_t code = 0;
  int32_t changes = 0;
  std::string message;
};

}  // namespace sqlite
