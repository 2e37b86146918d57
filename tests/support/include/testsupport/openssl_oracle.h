// The openssl command as an oracle: one child process per call (pid kept,
// waited for), input on its standard input, output from its standard output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// Runs "openssl <args...>"; false when it cannot start or does not exit 0.
bool RunOpenssl(const std::vector<std::string>& args, const Bytes& in, Bytes& out);

std::string Hex(const Bytes& data);
Bytes FromHex(const std::string& hex);

}  // namespace testsupport
