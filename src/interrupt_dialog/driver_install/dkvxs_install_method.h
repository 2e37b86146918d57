// Starts the dongle service's installer and returns without waiting.
#pragma once

// Runs "DKVXService.exe install" from the program's own folder, detached;
// the outcome is only logged.
void InstallDkvxs();
