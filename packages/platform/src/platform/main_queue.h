// The main dispatch queue: one process-wide serial queue whose thread plays
// the main thread. Callbacks that the platform delivers "on the main queue"
// are posted here.
#pragma once

#include "platform/serial_queue.h"

namespace platform {

SerialQueue& MainQueue();
bool IsMainThread();
// The global dispatch queue of default priority, as one process-wide serial
// queue of its own (a forked child gets a new one, as for MainQueue).
SerialQueue& GlobalQueue();

}  // namespace platform
