#include "main/app_frame.h"
#include "main/app_setup.h"

int main(int argc, char* argv[]) {
  app::ClientSetup setup;
  return app::RunMain(argc, argv, setup.MakePhases());
}
