// The module's dynamic interface: every defined symbol is versioned
// QLINK_IM_1 and belongs to ms::im.
#include <cxxabi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/exported_symbols.h"

namespace {

std::string Demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : name;
}

std::string Entity(std::string name) {
  static const char* const kPrefixes[] = {"vtable for ", "typeinfo name for ", "typeinfo for ",
                                          "non-virtual thunk to ", "virtual thunk to "};
  for (const char* p : kPrefixes)
    if (name.rfind(p, 0) == 0) name.erase(0, std::string(p).size());
  return name;
}

TEST(QlinkImSymbols, ExportsOnlyItsNamespaceUnderOneVersion) {
  auto child = testsupport::ChildProcess::Spawn({"nm", "-D", "--defined-only", "--with-symbol-versions", QLINK_IM_SO});
  const auto& result = child->Wait();
  ASSERT_TRUE(result.Ok()) << result.err;
  std::istringstream lines(result.out);
  std::string line;
  int count = 0;
  bool hasParse = false;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const std::string symbol = line.substr(line.rfind(' ') + 1);
    if (symbol == "QLINK_IM_1") continue;  // the version node itself
    const size_t at = symbol.find('@');
    ASSERT_NE(at, std::string::npos) << "unversioned: " << line;
    const std::string name = symbol.substr(0, at);
    EXPECT_EQ(symbol.substr(symbol.find_first_not_of('@', at)), "QLINK_IM_1") << line;
    const std::string entity = Entity(Demangle(name));
    EXPECT_EQ(entity.rfind("ms::im::", 0), 0u) << entity;
    hasParse = hasParse || entity.rfind("ms::im::CommonSyncCallParse(", 0) == 0;
    ++count;
  }
  EXPECT_GT(count, 10);
  EXPECT_TRUE(hasParse);
}

// The setters only tests call are the test-hook library's: the module's
// dynamic symbol table holds none of them, defined or not.
TEST(QlinkImSymbols, TestSettersAreNotInTheDynamicTable) {
  const auto names = testsupport::DynamicSymbolNames(QLINK_IM_SO);
  ASSERT_GT(names.size(), 10u);
  bool has_timeout = false;
  for (const auto& name : names) {
    const std::string entity = Entity(name);
    for (const char* setter : {"ms::im::LocalStore::setFault(", "ms::im::setRequestTimeoutMs("})
      EXPECT_NE(entity.rfind(setter, 0), 0u) << name;
    has_timeout = has_timeout || entity == "ms::im::requestTimeoutMs()";
  }
  EXPECT_TRUE(has_timeout);
}

}  // namespace
