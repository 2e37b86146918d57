// Reads a program's accessibility tree over AT-SPI (libatspi), as a screen
// reader would: every node with its role, accessible name, states and
// on-screen box. The test finds widgets by role and name in a snapshot and
// acts on them at their centres.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct AccessibleNode {
  std::string role;  // AT-SPI role name: "push button", "list item", "text", ...
  std::string name;
  int depth = 0;
  bool showing = false;
  bool enabled = false;
  bool selected = false;
  bool focused = false;
  int x = 0, y = 0, width = 0, height = 0;  // screen coordinates

  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

class AccessibleTree {
 public:
  // Connects libatspi to the accessibility bus of the session bus in
  // DBUS_SESSION_BUS_ADDRESS; false when it cannot.
  static bool Init();

  // The nodes of the application with that process id, depth first; empty
  // while it has not registered.
  static AccessibleTree Read(pid_t pid);

  const std::vector<AccessibleNode>& Nodes() const { return nodes_; }
  bool Empty() const { return nodes_.empty(); }

  // The first showing node of the role (any role when empty) whose name
  // equals the text (or holds it, with contains), on screen with a non-empty
  // box.
  std::optional<AccessibleNode> Find(const std::string& role, const std::string& name, bool contains = false) const;
  // Every showing node of the role, in tree order.
  std::vector<AccessibleNode> All(const std::string& role) const;
  // The children rows (role) below the showing node of list_role named name.
  std::vector<AccessibleNode> Rows(const std::string& list_role, const std::string& list_name,
                                   const std::string& row_role) const;

  // One line per node, indented by depth, for failure messages.
  std::string Dump() const;

 private:
  std::vector<AccessibleNode> nodes_;
};

}  // namespace e2e
