#include "platform/workspace/file_reveal.h"

#include <thread>
#include <utility>

#include "kvlog/log_fmt.h"
#include "platform/log_tag.h"

namespace platform {

namespace {

// A file manager that is started for the call may take a while to answer.
constexpr char kReplyTimeout[] = "--reply-timeout=10000";

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

CommandStep ShowItemsStep(const std::string& path) {
  return {"dbus-send",
          "--session",
          "--print-reply",
          kReplyTimeout,
          "--dest=org.freedesktop.FileManager1",
          "--type=method_call",
          "/org/freedesktop/FileManager1",
          "org.freedesktop.FileManager1.ShowItems",
          "array:string:" + FileUri(path),
          "string:"};
}

CommandStep OpenFolderStep(const std::string& folder) { return {"xdg-open", folder}; }

void RevealFile(const std::string& path, std::function<void(RevealOutcome)> done) {
  std::thread([path, done = std::move(done)] {
    const std::shared_ptr<CommandRunner> runner = CommandRunner::Default();
    RevealOutcome outcome = RevealOutcome::kFailed;
    const CommandResult shown = runner->Run(ShowItemsStep(path));
    if (shown.Ok()) {
      outcome = RevealOutcome::kShownByFileManager;
      KVLOGI(kLogTag, "file manager shows {}", path);
    } else {
      KVLOGI(kLogTag, "no file manager on the session bus ({}): {}", shown.status, shown.err);
      const std::string folder = FolderOf(path);
      const CommandResult opened = runner->Run(OpenFolderStep(folder));
      if (opened.Ok()) {
        outcome = RevealOutcome::kFolderOpened;
        KVLOGI(kLogTag, "folder opened: {}", folder);
      } else {
        KVLOGE(kLogTag, "xdg-open {} failed ({}): {}", folder, opened.status, opened.err);
      }
    }
    if (done) done(outcome);
  }).detach();
}

}  // namespace platform
