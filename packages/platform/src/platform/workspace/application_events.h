// Application events of the system that programs can install handlers for.
// Only "system UI mode changed" (a full-screen presentation or a hidden menu
// bar starting or ending) is offered. Nothing on Linux fires it: callers
// that must see every change poll as well; tests fire it by hand.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

using ApplicationEventHandler = std::function<void()>;

// Handlers run on the thread that fires the event. Returns a token for removal.
uint64_t InstallSystemUIModeChangedHandler(ApplicationEventHandler handler);
// Once this returns no call of the handler is running or starts, except the
// call this is made from when a handler removes itself.
void RemoveApplicationEventHandler(uint64_t token);
// Calls every installed handler once.
void FireSystemUIModeChanged();

}  // namespace platform
