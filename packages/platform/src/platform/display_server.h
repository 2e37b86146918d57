// The display server the platform's back ends talk to (the X server of
// $DISPLAY here). When it goes away (the user logs out, a remote session
// drops), every connection the back ends opened is marked lost the moment a
// call on it finds out; from then on the back ends make no more requests on
// it, their threads end, and the listeners here hear of it once per
// connection, on the thread that found out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Gets the display name of the lost connection (":0").
using DisplayServerLostListener = std::function<void(const std::string& display)>;

// Returns a token for removal. Listeners run on whatever thread found the
// loss, maybe inside Xlib: they only note it and hand it on (no X calls).
uint64_t AddDisplayServerLostListener(DisplayServerLostListener listener);
// No call starts for the listener once this returns.
void RemoveDisplayServerLostListener(uint64_t token);
// Whether any connection of the back ends found its server gone.
bool DisplayServerLost();

// Runs on the thread whose Xlib call found a connection that the back ends
// did not open (the toolkit's own) lost, after the listeners heard of it and
// outside their lock. Xlib ends the process with exit(1) once it returns: a
// handler that ends the process another way does not return. One handler for
// the process; an empty one puts Xlib's exit back. Setting it makes the
// platform's handler Xlib's connection-loss handler for the process, until
// another library sets its own.
using UnownedDisplayLostHandler = std::function<void(const std::string& display)>;
void SetUnownedDisplayLostHandler(UnownedDisplayLostHandler handler);
// Whether another library made its own handler Xlib's connection-loss
// handler since then (Qt's xcb plug-in does once its connection is open).
bool DisplayLostHandlerReplaced();

}  // namespace platform
