// What the client tells a receiver about this computer: the system's version
// text, the user's full name, the host name and the processor architecture.
#pragma once

#include <string>

namespace platform {

// "Version <major>.<minor>.<patch>" from SystemVersion (so a
// ScopedSystemVersion shows here too).
std::string SystemVersionText();
// The account's full name (first gecos field), else the login name; empty
// when neither is known.
std::string FullUserName();
// gethostname into a 128-byte buffer; empty on failure.
std::string HostName();
// uname's machine field ("x86_64"); empty on failure.
std::string MachineArch();

}  // namespace platform
