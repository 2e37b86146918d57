// A shared library's exported set, read with nm and demangled, compared with
// the list the tree keeps of it: so that a name that appears or goes is a
// change made to that list on purpose.
//
// A list has one line per exported symbol, "<nm type> <demangled name>",
// sorted bytewise; a name nm shows twice (a constructor's or destructor's
// variants) is there twice. Empty lines and lines starting with '#' are
// comments.
#pragma once

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"

namespace testsupport {

struct ExportedSymbol {
  std::string type;     // nm's letter: T, D, B, R (the library's own), W, V, u (weak copies)
  std::string name;     // demangled, without its version
  std::string version;  // empty when unversioned
};

inline std::string DemangledName(const std::string& symbol) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : symbol;
}

// The symbols library defines in its dynamic symbol table (nm -D
// --defined-only), the version nodes left out. Empty, with error set, when
// nm fails.
inline std::vector<ExportedSymbol> ExportedSymbols(const std::string& library, std::string* error = nullptr) {
  auto child = ChildProcess::Spawn({"nm", "-D", "--defined-only", "--with-symbol-versions", library});
  const auto& result = child->Wait();
  std::vector<ExportedSymbol> out;
  if (!result.Ok()) {
    if (error) *error = "nm: " + result.err;
    return out;
  }
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, symbol;
    if (!(fields >> address >> type >> symbol) || type == "A") continue;
    ExportedSymbol s;
    s.type = type;
    const size_t at = symbol.find('@');
    if (at != std::string::npos) {
      s.version = symbol.substr(symbol.find_first_not_of('@', at));
      symbol.erase(at);
    }
    s.name = DemangledName(symbol);
    out.push_back(s);
  }
  return out;
}

// Every name of library's dynamic symbol table, defined or not, demangled.
inline std::vector<std::string> DynamicSymbolNames(const std::string& library) {
  auto child = ChildProcess::Spawn({"nm", "-D", library});
  const auto& result = child->Wait();
  std::vector<std::string> out;
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t space = line.rfind(' ');
    std::string symbol = space == std::string::npos ? line : line.substr(space + 1);
    symbol.erase(std::min(symbol.find('@'), symbol.size()));
    if (!symbol.empty()) out.push_back(DemangledName(symbol));
  }
  return out;
}

// Code and data of the library's own sources: the same in every build. The
// weak copies (inline functions, template instances, class data without a
// key function) are what the compiler and its optimiser choose to emit.
inline bool IsStrongType(const std::string& type) { return type == "T" || type == "D" || type == "B" || type == "R"; }

// The "<type> <name>" lines of a kept list.
inline std::vector<std::string> ReadSymbolList(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    out.push_back(line);
  }
  return out;
}

// What the library and its list disagree on, one line each. whole: every
// symbol counts (in the build the list is made from: GCC, Release); else
// only the strong ones, on both sides. When they disagree, the library's
// whole list is written to actual_path, to copy over the kept one when the
// change is meant.
inline std::vector<std::string> SymbolListDifferences(const std::vector<ExportedSymbol>& exported,
                                                      const std::string& list_path, bool whole,
                                                      const std::string& actual_path) {
  std::vector<std::string> have;
  for (const auto& s : exported) have.push_back(s.type + " " + s.name);
  std::sort(have.begin(), have.end());
  std::vector<std::string> want = ReadSymbolList(list_path);
  std::sort(want.begin(), want.end());
  std::vector<std::string> out;
  if (want.empty()) out.push_back("no list at " + list_path);
  auto counts = [whole](const std::string& line) { return whole || IsStrongType(line.substr(0, line.find(' '))); };
  std::vector<std::string> have_counted, want_counted;
  std::copy_if(have.begin(), have.end(), std::back_inserter(have_counted), counts);
  std::copy_if(want.begin(), want.end(), std::back_inserter(want_counted), counts);
  std::vector<std::string> added, gone;
  std::set_difference(have_counted.begin(), have_counted.end(), want_counted.begin(), want_counted.end(),
                      std::back_inserter(added));
  std::set_difference(want_counted.begin(), want_counted.end(), have_counted.begin(), have_counted.end(),
                      std::back_inserter(gone));
  for (const auto& line : added) out.push_back("exported, not in the list: " + line);
  for (const auto& line : gone) out.push_back("in the list, not exported: " + line);
  if (!out.empty()) {
    std::ofstream actual(actual_path);
    for (const auto& line : have) actual << line << "\n";
    out.push_back("the library's whole list: " + actual_path);
  }
  return out;
}

}  // namespace testsupport
