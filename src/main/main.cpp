#include <QCommandLineParser>

#include "main/app_frame.h"

namespace {

// The application's set-up and tear-down phases.
void SetupPhase1(QCommandLineParser&) {}
void SetupPhase2(QCommandLineParser&) {}
void TeardownPhase1(QCommandLineParser&) {}
void TeardownPhase2(QCommandLineParser&) {}
void TeardownPhase3(QCommandLineParser&) {}

}  // namespace

int main(int argc, char* argv[]) {
  return app::RunMain(argc, argv,
                      app::Phases{SetupPhase1, SetupPhase2, TeardownPhase1, TeardownPhase2, TeardownPhase3});
}
