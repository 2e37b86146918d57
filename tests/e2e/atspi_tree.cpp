#include "atspi_tree.h"

#include <cstdlib>
#include <sstream>

#include "testsupport/child_process.h"

namespace e2e {

namespace {

// One field of the reader's line, its escapes undone.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
    out.push_back(line.substr(from, tab - from));
  out.push_back(line.substr(from));
  return out;
}

int Number(const std::string& field) { return std::atoi(field.c_str()); }

bool OnScreen(const AccessibleNode& n) { return n.showing && n.width > 0 && n.height > 0; }

}  // namespace

bool AccessibleTree::Init() { return testsupport::ChildProcess::Spawn({KV_ATSPI_READER})->Wait().Ok(); }

AccessibleTree AccessibleTree::Read(pid_t pid) {
  AccessibleTree tree;
  const auto result = testsupport::ChildProcess::Spawn({KV_ATSPI_READER, std::to_string(pid)})->Wait();
  if (!result.Ok()) return tree;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    const auto f = Fields(line);
    if (f.size() != 8) return AccessibleTree();
    AccessibleNode n;
    n.depth = Number(f[0]);
    n.role = Unescaped(f[1]);
    n.name = Unescaped(f[2]);
    n.showing = f[3].find('s') != std::string::npos;
    n.enabled = f[3].find('e') != std::string::npos;
    n.selected = f[3].find('l') != std::string::npos;
    n.focused = f[3].find('f') != std::string::npos;
    n.x = Number(f[4]);
    n.y = Number(f[5]);
    n.width = Number(f[6]);
    n.height = Number(f[7]);
    tree.nodes_.push_back(n);
  }
  return tree;
}

std::optional<AccessibleNode> AccessibleTree::Find(const std::string& role, const std::string& name,
                                                   bool contains) const {
  for (const auto& n : nodes_) {
    if ((!role.empty() && n.role != role) || !OnScreen(n)) continue;
    if (contains ? n.name.find(name) != std::string::npos : n.name == name) return n;
  }
  return std::nullopt;
}

std::vector<AccessibleNode> AccessibleTree::All(const std::string& role) const {
  std::vector<AccessibleNode> out;
  for (const auto& n : nodes_) {
    if (n.role == role && OnScreen(n)) out.push_back(n);
  }
  return out;
}

std::vector<AccessibleNode> AccessibleTree::Rows(const std::string& list_role, const std::string& list_name,
                                                 const std::string& row_role) const {
  std::vector<AccessibleNode> out;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const auto& list = nodes_[i];
    if (list.role != list_role || list.name != list_name || !OnScreen(list)) continue;
    for (size_t j = i + 1; j < nodes_.size() && nodes_[j].depth > list.depth; ++j) {
      if (nodes_[j].depth == list.depth + 1 && nodes_[j].role == row_role) out.push_back(nodes_[j]);
    }
    break;
  }
  return out;
}

std::string AccessibleTree::Dump() const {
  std::string out;
  for (const auto& n : nodes_) {
    out += std::string(size_t(n.depth) * 2, ' ') + "[" + n.role + "] '" + n.name + "'" +
           (n.showing ? "" : " hidden") + (n.enabled ? "" : " disabled") + (n.selected ? " selected" : "") + (n.focused ? " focused" : "") + " " +
           std::to_string(n.x) + "," + std::to_string(n.y) + " " + std::to_string(n.width) + "x" +
           std::to_string(n.height) + "\n";
  }
  return out;
}

}  // namespace e2e
