// Commands as the current user or as administrator. A command is an argument
// vector (a step) or a list of them (a script, stopping at the first failing
// step), never a shell line. Both calls block until the command has ended and
// answer true exactly when it ran and exited with status 0.
#pragma once

#include "platform/command/command_runner.h"

namespace utils {

bool RunCommand(const platform::CommandStep& step);
bool RunCommand(const platform::CommandScript& script);
// May show the administrator prompt; an empty script still asks for the right.
bool RunSudoCommand(const platform::CommandStep& step);
bool RunSudoCommand(const platform::CommandScript& script);
// Clears the latch set when the user cancelled the prompt.
void ResetIsCanceled();

}  // namespace utils
