#include "platform/color_profile.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/x11/error_trap.h"

namespace platform {
namespace {

std::mutex g_profiles_mutex;
std::shared_ptr<ColorProfiles> g_profiles;

bool HaveDisplayEnvForProfiles() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// The user's cache folder for the client's own files, made owner-only.
std::string CacheFolder() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.cache";
  } else {
    return {};
  }
  ::mkdir(base.c_str(), 0700);
  const std::string folder = base + "/corvane-client";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  ::chmod(folder.c_str(), 0700);
  return folder;
}

bool WriteOwnerOnly(const std::string& path, const unsigned char* data, size_t size) {
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  const bool ok = done == size && ::fchmod(fd, 0600) == 0 && ::close(fd) == 0;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

class X11ColorProfiles : public ColorProfiles {
 public:
  explicit X11ColorProfiles(Display* display) : display_(display) {}
  ~X11ColorProfiles() override { x11::CloseDisplay(display_); }

  std::string CurrentProfilePath(uint32_t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return {};
    const Atom atom = XInternAtom(display_, "_ICC_PROFILE", True);
    if (x11::ConnectionLost(display_)) return {};
    if (atom == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    x11::ErrorTrap trap(display_);
    // At most 64 MiB of profile.
    const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), atom, 0, 16L << 20, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    std::string path;
    if (status == Success && !x11::ConnectionLost(display_) && data && format == 8 && count > 0 && after == 0) {
      const std::string folder = CacheFolder();
      if (!folder.empty()) {
        path = folder + "/display-profile.icc";
        if (!WriteOwnerOnly(path, data, count)) path.clear();
      }
    }
    if (data) XFree(data);
    return path;
  }

 private:
  std::mutex mutex_;
  Display* display_;
};

std::shared_ptr<ColorProfiles> ChooseColorProfiles() {
  std::vector<BackendBuilder<ColorProfiles>> builders{
      {"x11", [] { return HaveDisplayEnvForProfiles() ? 50 : 0; }, [] { return MakeX11ColorProfiles(); }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedColorProfiles>(); }},
  };
  return ChooseBackend<ColorProfiles>("COLOR_PROFILES", builders);
}

}  // namespace

std::shared_ptr<ColorProfiles> ColorProfiles::Get() {
  std::lock_guard<std::mutex> lock(g_profiles_mutex);
  if (!g_profiles) g_profiles = ChooseColorProfiles();
  return g_profiles;
}

std::shared_ptr<ColorProfiles> ColorProfiles::Set(std::shared_ptr<ColorProfiles> profiles) {
  std::lock_guard<std::mutex> lock(g_profiles_mutex);
  std::swap(g_profiles, profiles);
  return profiles;
}

std::string SimulatedColorProfiles::CurrentProfilePath(uint32_t display_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = paths_.find(display_id);
  return it == paths_.end() ? std::string() : it->second;
}

void SimulatedColorProfiles::SetPath(uint32_t display_id, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (path.empty()) {
    paths_.erase(display_id);
  } else {
    paths_[display_id] = path;
  }
}

std::shared_ptr<ColorProfiles> MakeX11ColorProfiles() {
  Display* display = x11::OpenDisplay(nullptr);
  if (!display) return nullptr;
  return std::make_shared<X11ColorProfiles>(display);
}

}  // namespace platform
