#pragma once
// Fuzz targets in a replay binary (builds without libFuzzer): each target's
// entry point registers under the target's name; the binary's first argument
// picks the target, the others are input files or folders, replayed once each.
#include <cstddef>
#include <cstdint>

namespace testsupport {

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

// False when the name is taken already.
bool RegisterFuzzTarget(const char* name, FuzzEntry entry);

}  // namespace testsupport
