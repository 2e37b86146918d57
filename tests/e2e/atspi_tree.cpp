#include "atspi_tree.h"

#include <atspi/atspi.h>

#include <memory>

namespace e2e {

namespace {

constexpr int kMaxDepth = 40;
constexpr size_t kMaxNodes = 4000;

std::string Take(gchar* text) {
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

void Clear(GError** error) {
  if (*error) g_clear_error(error);
}

void Walk(AtspiAccessible* node, int depth, std::vector<AccessibleNode>* out) {
  if (!node || depth > kMaxDepth || out->size() >= kMaxNodes) return;
  GError* error = nullptr;
  AccessibleNode n;
  n.depth = depth;
  n.role = Take(atspi_accessible_get_role_name(node, &error));
  Clear(&error);
  n.name = Take(atspi_accessible_get_name(node, &error));
  Clear(&error);
  if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
    n.showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    n.enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED);
    n.selected = atspi_state_set_contains(states, ATSPI_STATE_SELECTED);
    n.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
    g_object_unref(states);
  }
  if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
    if (AtspiRect* box = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error)) {
      n.x = box->x;
      n.y = box->y;
      n.width = box->width;
      n.height = box->height;
      g_free(box);
    }
    Clear(&error);
    g_object_unref(component);
  }
  out->push_back(n);
  const gint count = atspi_accessible_get_child_count(node, &error);
  Clear(&error);
  for (gint i = 0; i < count && out->size() < kMaxNodes; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
    Clear(&error);
    if (!child) continue;
    Walk(child, depth + 1, out);
    g_object_unref(child);
  }
}

bool OnScreen(const AccessibleNode& n) { return n.showing && n.width > 0 && n.height > 0; }

}  // namespace

bool AccessibleTree::Init() {
  static const int result = atspi_init();
  // 1: already set up, which is fine too.
  return result == 0 || result == 1;
}

AccessibleTree AccessibleTree::Read(pid_t pid) {
  AccessibleTree tree;
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return tree;
  GError* error = nullptr;
  const gint apps = atspi_accessible_get_child_count(desktop, &error);
  Clear(&error);
  for (gint i = 0; i < apps; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
    Clear(&error);
    if (!app) continue;
    const guint app_pid = atspi_accessible_get_process_id(app, &error);
    Clear(&error);
    if (pid_t(app_pid) == pid) {
      // The window changes under the test: read everything fresh each time.
      atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
      atspi_accessible_clear_cache(app);
      Walk(app, 0, &tree.nodes_);
    }
    g_object_unref(app);
    if (!tree.nodes_.empty()) break;
  }
  g_object_unref(desktop);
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
