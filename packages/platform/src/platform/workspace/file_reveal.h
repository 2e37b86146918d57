// Showing a file in the desktop's file manager: the file manager's
// org.freedesktop.FileManager1.ShowItems on the session bus (through
// dbus-send), and without one the file's folder opened with xdg-open. Both are
// argument vectors run through CommandRunner::Default() on a thread of their
// own, so the caller never waits for the desktop.
#pragma once

#include <functional>
#include <string>

#include "platform/command/command_runner.h"

namespace platform {

// "file://" and the absolute path with every byte other than letters, digits,
// "-._~/" percent-encoded (so a comma never splits dbus-send's array).
std::string FileUri(const std::string& path);
CommandStep ShowItemsStep(const std::string& path);
CommandStep OpenFolderStep(const std::string& folder);

// How a reveal ended.
enum class RevealOutcome { kShownByFileManager, kFolderOpened, kFailed };

// Returns at once; done, when given, runs on the reveal's thread.
void RevealFile(const std::string& path, std::function<void(RevealOutcome)> done = {});

}  // namespace platform
