// main() of the widget test binaries. The QApplication lives between the
// global environments: it is made after an Xvfb the binary registered has
// started (so it connects to that server) and destroyed before it stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "testsupport/widget_support.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  QtApplicationEnvironment(int* argc, char** argv) : argc_(argc), argv_(argv) {}

  void SetUp() override {
    RegisterAppResources();
    app_ = std::make_unique<QApplication>(*argc_, argv_);
    testsupport::UseTestFont();
  }
  void TearDown() override { app_.reset(); }

 private:
  int* argc_;
  char** argv_;
  std::unique_ptr<QApplication> app_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::FailOnQtAnimationWarnings();
  // Registered last: environments set up in order and tear down in reverse.
  static int app_argc = argc;
  ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment(&app_argc, argv));
  return RUN_ALL_TESTS();
}
