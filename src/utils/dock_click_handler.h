// A click on the program's icon in the application bar posts the system-wide
// notification "com.zentor.client_repopen", which the program observes to show
// its main window again.
#pragma once

namespace utils {

inline constexpr char kClientReopenNotification[] = "com.zentor.client_repopen";

// Installs DockClickHandler as the application's reopen answer, in place of
// one there; does nothing before the GUI application object exists.
void SetupDockClickHandler();
// Posts the reopen notification and lets the system go on (true).
bool DockClickHandler();

}  // namespace utils
