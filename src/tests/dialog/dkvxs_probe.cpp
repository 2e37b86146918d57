// Calls InstallDkvxs as many times as its first argument says (default 1)
// and exits 0 without waiting for what it started.
#include <QCoreApplication>
#include <cstdlib>

#include "interrupt_dialog/driver_install/dkvxs_install_method.h"
#include "kvlog/log_fmt.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int calls = argc > 1 ? std::atoi(argv[1]) : 1;
  for (int i = 0; i < calls; ++i) InstallDkvxs();
  KVLOGI("\"probe\"", "probe done");
  return 0;
}
