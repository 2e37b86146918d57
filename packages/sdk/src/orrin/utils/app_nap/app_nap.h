// Keeps the system from throttling the process (App Nap) while a receiver is
// connected: one user-initiated, latency-critical activity at a time.
#pragma once

namespace kvs::utils {

// Begins the activity unless one is held.
void AppNapDisable();
// Ends the held activity; does nothing when none is held.
void AppNapRestore();

}  // namespace kvs::utils
