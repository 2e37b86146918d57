// How a sqlcipher program reads the store's files: the key pragma, then the
// helper's key-derivation pragma (every keyed connection of the helper sets
// its rounds).
#pragma once

#include <string>

#include "base/deps/sqlite/sqlite_api.h"

namespace imtest {

// What a sqlcipher program needs after its key pragma to read a store file.
inline std::string KdfPragma() { return std::string(sqlite::kKdfPragma) + "\n"; }

}  // namespace imtest
