// Keeps the display awake while the screen is mirrored: one process-wide
// power assertion, created at most once and released on restore.
#pragma once

namespace kvs::utils {

// Creates the assertion unless one is held.
void PreventSystemSleep();
// Releases the held assertion; when the release fails it stays held.
void RestoreDefaultSleepCategory();

}  // namespace kvs::utils
