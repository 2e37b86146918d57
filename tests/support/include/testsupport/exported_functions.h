// The functions a shared library exports, read with nm and demangled: for
// tests that hold a table over a library's interface and must notice an
// exported function the table does not name.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"

namespace testsupport {

// Demangled names of the functions (code symbols) library defines in its
// dynamic symbol table, without version suffixes; empty when nm fails.
inline std::vector<std::string> ExportedFunctions(const std::string& library) {
  auto child = ChildProcess::Spawn({"nm", "-D", "--defined-only", library});
  const auto& result = child->Wait();
  std::vector<std::string> out;
  if (!result.Ok()) return out;
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, symbol;
    if (!(fields >> address >> type >> symbol)) continue;
    if (type != "T" && type != "W") continue;
    const size_t at = symbol.find('@');
    if (at != std::string::npos) symbol.erase(at);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                                std::free);
    out.push_back(status == 0 && name ? std::string(name.get()) : symbol);
  }
  return out;
}

// The names (without parameters) of the free functions of namespace ns
// ("ms::im::") that take a raw pointer, a function pointer or a shared_ptr;
// members of classes and lambdas are left out.
inline std::set<std::string> ExportedPointerFunctions(const std::string& library, const std::string& ns) {
  std::set<std::string> out;
  for (const std::string& f : ExportedFunctions(library)) {
    if (f.rfind(ns, 0) != 0 || f.find("{lambda") != std::string::npos) continue;
    const size_t open = f.find('(');
    if (open == std::string::npos) continue;
    const std::string name = f.substr(0, open);
    if (name.find("::", ns.size()) != std::string::npos) continue;  // a member
    const size_t close = f.rfind(')');
    const std::string params = f.substr(open, close == std::string::npos ? std::string::npos : close - open + 1);
    if (params.find('*') != std::string::npos || params.find("shared_ptr<") != std::string::npos)
      out.insert(name);
  }
  return out;
}

// What a table over a library's interface and the library disagree on: a
// line for each name that only one of them has.
inline std::vector<std::string> UnmatchedNames(const std::set<std::string>& exported,
                                               const std::set<std::string>& table) {
  std::vector<std::string> out;
  for (const auto& name : exported)
    if (!table.count(name)) out.push_back("exported, not in the table: " + name);
  for (const auto& name : table)
    if (!exported.count(name)) out.push_back("in the table, not exported: " + name);
  return out;
}

}  // namespace testsupport
