// A process of the user that observes system-wide notifications: observes the
// names given as arguments, prints "ready" once it listens, then "got <name>"
// for each delivery. Ends when signalled.
#include <unistd.h>

#include <string>

#include "platform/system_notifications.h"

namespace {

void Say(const std::string& line) {
  const std::string out = line + "\n";
  (void)!::write(1, out.data(), out.size());
}

}  // namespace

int main(int argc, char** argv) {
  auto center = platform::SystemNotificationCenter::Default();
  if (!center) {
    Say("no center");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (!center->AddObserver(nullptr, argv[i], [](void*, const std::string& name) { Say("got " + name); })) {
      Say(std::string("cannot observe ") + argv[i]);
      return 3;
    }
  }
  Say("ready");
  for (;;) ::pause();
}
