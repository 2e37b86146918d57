// A leak made while a shared library of ours is loaded must be reported: the
// blocks canary_load_lib makes in its static initialiser (the dynamic
// loader's library set-up is on their stack) lose their last pointer here.
// `canary_load [clean]`; with "clean" they are freed.
#include <cstdio>
#include <string>

#include "canary_load_lib.h"

int main(int argc, char** argv) {
  const bool clean = argc > 1 && std::string(argv[1]) == "clean";
  int dropped = 0;
  for (char*& block : canary_load::g_blocks) {
    if (!block) continue;
    if (clean) delete[] block;
    block = nullptr;
    ++dropped;
  }
  std::fprintf(stderr, "%d blocks\n", dropped);
  return dropped == 0 ? 3 : 0;
}
