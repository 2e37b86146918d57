#include "canary_load_lib.h"

#include <cstring>

namespace canary_load {

char* g_blocks[kBlocks];

namespace {

__attribute__((noinline)) void LeakBlocksAtLoad() {
  for (int i = 0; i < kBlocks; ++i) {
    g_blocks[i] = new char[4096];
    std::memset(g_blocks[i], i, 4096);
  }
}

const bool g_made = (LeakBlocksAtLoad(), true);

}  // namespace

}  // namespace canary_load
