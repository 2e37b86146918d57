// The connection tests run with a QCoreApplication on the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "connection/device_info.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  connection::RegisterDeviceMetaTypes();
  return RUN_ALL_TESTS();
}
