// The SQLite codec's key derivation for the store's files in tests. The store
// opens and keys its file for every statement, and at the codec's default
// (64,000 rounds) keying took nearly all of the store cases' time. A case
// that is not about the file format keys its files with fewer rounds; a
// sqlcipher program reading such a file is told the rounds (KdfPragma).
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <string>

namespace imtest {

inline constexpr int kFastKdfIter = 1000;

namespace keying_detail {

inline int Exec(const std::string& sql) {
  sqlite3* db = nullptr;
  int value = 0;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
          if (columns > 0 && values[0] != nullptr) *static_cast<int*>(out) = std::atoi(values[0]);
          return 0;
        },
        &value, nullptr);
  }
  sqlite3_close(db);
  return value;
}

// Rounds set here, 0 while the codec keeps its default; the default itself.
inline int set_rounds = 0;
inline int default_rounds = 0;

}  // namespace keying_detail

// Files keyed from now on, in this process, use rounds key-derivation rounds.
inline void UseKdfIter(int rounds) {
  using namespace keying_detail;
  if (default_rounds == 0) default_rounds = Exec("PRAGMA cipher_default_kdf_iter;");
  Exec("PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds) + ";");
  set_rounds = rounds == default_rounds ? 0 : rounds;
}

inline void UseFastKeying() { UseKdfIter(kFastKdfIter); }

// Back to the codec's default.
inline void UseDefaultKeying() {
  if (keying_detail::default_rounds != 0) UseKdfIter(keying_detail::default_rounds);
}

// What a sqlcipher program needs after its key pragma to read files keyed now.
inline std::string KdfPragma() {
  const int rounds = keying_detail::set_rounds;
  return rounds == 0 ? "" : "PRAGMA kdf_iter = " + std::to_string(rounds) + ";\n";
}

}  // namespace imtest
