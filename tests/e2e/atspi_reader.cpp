// Prints the accessibility tree of the application with the given process
// id, as a screen reader reads it over AT-SPI (libatspi): one line per node,
// depth first, tab-separated: depth, role, name, flags (s showing, e enabled,
// l selected, f focused), x, y, width, height. Tabs, new lines and
// backslashes in role and name are escaped as \t, \n and \\. With no
// process id it only checks that it reaches the accessibility bus.
//
// A program of its own, built without the sanitizers: libatspi, GLib and
// libdbus are uninstrumented and their locks and hand-overs are not the
// code under test.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Node {
  int depth = 0;
  std::string role, name, flags;
  int x = 0, y = 0, width = 0, height = 0;
};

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

void Walk(AtspiAccessible* node, int depth, std::vector<Node>* out) {
  if (!node || depth > kMaxDepth || out->size() >= kMaxNodes) return;
  GError* error = nullptr;
  Node n;
  n.depth = depth;
  n.role = Take(atspi_accessible_get_role_name(node, &error));
  Clear(&error);
  n.name = Take(atspi_accessible_get_name(node, &error));
  Clear(&error);
  if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
    if (atspi_state_set_contains(states, ATSPI_STATE_SHOWING)) n.flags += 's';
    if (atspi_state_set_contains(states, ATSPI_STATE_ENABLED)) n.flags += 'e';
    if (atspi_state_set_contains(states, ATSPI_STATE_SELECTED)) n.flags += 'l';
    if (atspi_state_set_contains(states, ATSPI_STATE_FOCUSED)) n.flags += 'f';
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

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<Node> Read(pid_t pid) {
  std::vector<Node> nodes;
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return nodes;
  GError* error = nullptr;
  const gint apps = atspi_accessible_get_child_count(desktop, &error);
  Clear(&error);
  for (gint i = 0; i < apps && nodes.empty(); ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
    Clear(&error);
    if (!app) continue;
    const guint app_pid = atspi_accessible_get_process_id(app, &error);
    Clear(&error);
    if (pid_t(app_pid) == pid) {
      // The window changes under the test: read everything fresh.
      atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
      atspi_accessible_clear_cache(app);
      Walk(app, 0, &nodes);
    }
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return nodes;
}

}  // namespace

int main(int argc, char** argv) {
  const int init = atspi_init();
  // 1: already set up, which is fine too.
  if (init != 0 && init != 1) {
    std::fprintf(stderr, "atspi_init failed: %d\n", init);
    return 2;
  }
  if (argc < 2) return 0;
  char* end = nullptr;
  const long pid = std::strtol(argv[1], &end, 10);
  if (*argv[1] == '\0' || *end != '\0' || pid <= 0) {
    std::fprintf(stderr, "not a process id: %s\n", argv[1]);
    return 2;
  }
  for (const Node& n : Read(pid_t(pid))) {
    std::printf("%d\t%s\t%s\t%s\t%d\t%d\t%d\t%d\n", n.depth, Escaped(n.role).c_str(), Escaped(n.name).c_str(),
                n.flags.c_str(), n.x, n.y, n.width, n.height);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
