// A library's exported set is the list kept in the tree, every symbol under
// the library's version node (kv_symbols_test in cmake/kv_helpers.cmake
// names the library, the list and the node).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/exported_symbols.h"

namespace {

TEST(ExportedSet, IsTheKeptListUnderOneVersion) {
  std::string error;
  const auto symbols = testsupport::ExportedSymbols(KV_SYMBOLS_LIBRARY, &error);
  ASSERT_FALSE(symbols.empty()) << error;
  for (const auto& s : symbols) EXPECT_EQ(s.version, KV_SYMBOLS_VERSION) << s.type << " " << s.name;
  const auto differences =
      testsupport::SymbolListDifferences(symbols, KV_SYMBOLS_LIST, KV_SYMBOLS_WHOLE != 0, KV_SYMBOLS_ACTUAL);
  std::string text;
  for (const auto& line : differences) text += line + "\n";
  EXPECT_TRUE(differences.empty()) << text;
}

}  // namespace
