// Blocks made by the static initialiser of a shared library.
#pragma once

namespace canary_load {

constexpr int kBlocks = 16;
extern char* g_blocks[kBlocks];

}  // namespace canary_load
