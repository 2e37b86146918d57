// The driver-install dialog and the BYOD driver-install prompt: forms by
// system version, clicks, the readiness polls, and both against the driver
// coordinator over the fake computer. Each case in a child process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "../driver/driver_machine.h"
#include "interrupt_dialog/driver_install/byod_driver_install_dialog.h"
#include "interrupt_dialog/driver_install/driver_install_dialog.h"
#include "small_dialog_support.h"
#include "testsupport/widget_support.h"
#include "utils/driver_manager/driver_manager.h"

namespace {

using namespace dialogtest;
using testsupport::StyleValue;

const char* const kBlue = "rgba(73,129,242,255)";
const char* const kGray = "rgba(0,0,0,32)";
const char* const kText =
    "Install the audio and video drivers for full audio and video sharing. After installing, please restart this app "
    "and your conferencing app.";

QString Background(QPushButton* button) {
  return StyleValue(button->styleSheet(), QStringLiteral("QPushButton"), QStringLiteral("background-color"));
}
QString Style(QPushButton* button, const char* property) {
  return StyleValue(button->styleSheet(), QStringLiteral("QPushButton"), QString::fromLatin1(property));
}
int Gap(DriverInstallDialog& dialog, int index) {
  QVBoxLayout* layout = ContentLayout(dialog);
  QLayoutItem* item = layout ? layout->itemAt(index) : nullptr;
  QSpacerItem* spacer = item ? item->spacerItem() : nullptr;
  return spacer ? spacer->sizeHint().height() : -1;
}
constexpr int kTextGap = 5;
constexpr int kInstallGap = 7;

TEST(DriverInstallDialogTest, FormByVersion) {
  struct Case {
    platform::SystemVersion version;
    const char* picture;
    bool restart;
    int text_gap;
    int install_gap;
    size_t error_lines;
    const char* screenshot;
  };
  const Case cases[] = {
      {{12, 2, 0}, "macos12", false, 71, 0, 1, nullptr},
      {{12, 6, 0}, "macos12", false, 71, 0, 0, "driver_install_12_6"},
      {{13, 0, 0}, "macos13", true, 29, 14, 0, nullptr},
      {{14, 0, 0}, "macos13", true, 29, 14, 0, "driver_install_14_0"},
      {{15, 0, 0}, "macos15", true, 29, 14, 0, "driver_install_15_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor));
    InChild([&](const std::string&) {
      platform::ScopedSystemVersion version(c.version);
      DriverInstallDialog dialog;
      EXPECT_EQ(dialog.size(), QSize(404, 462));
      EXPECT_TRUE(dialog.isHidden());
      EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
      auto* title = dialog.findChild<QLabel*>(QStringLiteral("title"));
      auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
      auto* install = MainButton(dialog);
      auto* restart = MinorButton(dialog);
      ASSERT_TRUE(title && label && install && restart);
      EXPECT_EQ(title->text(), "Driver installation");
      EXPECT_EQ(label->text(), kText);
      EXPECT_EQ(install->text(), "Install now");
      EXPECT_EQ(Style(install, "min-width"), "214px");
      EXPECT_EQ(Style(install, "max-width"), "400px");
      EXPECT_EQ(Style(install, "min-height"), "36px");
      EXPECT_EQ(Style(install, "max-height"), "36px");
      EXPECT_EQ(Background(install), kBlue);
      EXPECT_EQ(restart->isHidden(), !c.restart);
      EXPECT_EQ(restart->text(), "Restart the app");
      EXPECT_EQ(Style(restart, "max-height"), c.restart ? "36px" : "0px");
      EXPECT_EQ(Style(restart, "min-width"), "214px");
      EXPECT_EQ(Gap(dialog, kTextGap), c.text_gap);
      EXPECT_EQ(Gap(dialog, kInstallGap), c.install_gap);
      EXPECT_EQ(LogCount("macos version < 12.3, not need this dialog"), c.error_lines);

      auto* img = dialog.findChild<QLabel*>(QStringLiteral("img"));
      ASSERT_NE(img, nullptr);
      ASSERT_FALSE(img->pixmap(Qt::ReturnByValue).isNull());
      const QImage expected = QImage(QStringLiteral(":/image/%1_driver_install_zentor@2x.png").arg(c.picture))
                                  .scaled(404, 168, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      ASSERT_FALSE(expected.isNull());
      EXPECT_EQ(img->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                expected.convertToFormat(QImage::Format_ARGB32));
      if (c.screenshot) {
        ASSERT_TRUE(ShowAndWait(dialog));
        testsupport::SaveDialogScreenshot(&dialog, "driver_permission", QString::fromLatin1(c.screenshot));
      }
    });
  }
}

TEST(DriverInstallDialogTest, ThePicturesDiffer) {
  InChild([](const std::string&) {
    const QImage p12(QStringLiteral(":/image/macos12_driver_install_zentor@2x.png"));
    const QImage p13(QStringLiteral(":/image/macos13_driver_install_zentor@2x.png"));
    const QImage p15(QStringLiteral(":/image/macos15_driver_install_zentor@2x.png"));
    ASSERT_FALSE(p12.isNull() || p13.isNull() || p15.isNull());
    EXPECT_EQ(p12.size(), QSize(808, 336));
    EXPECT_NE(p12, p13);
    EXPECT_NE(p13, p15);
    EXPECT_NE(p12, p15);
  });
}

TEST(DriverInstallDialogTest, EachButtonDoesItsOwnThing) {
  InChild([](const std::string&) {
    platform::ScopedSystemVersion version({14, 0, 0});
    DriverInstallDialog dialog;
    QSignalSpy install(&dialog, &DriverInstallDialog::GoToInstallClicked);
    QSignalSpy restart(&dialog, &DriverInstallDialog::RestartAppClicked);
    QSignalSpy close(&dialog, &DriverInstallDialog::CloseClicked);
    ASSERT_TRUE(ShowAndWait(dialog));
    QTest::mouseClick(MainButton(dialog), Qt::LeftButton);
    EXPECT_EQ(install.count(), 1);
    EXPECT_EQ(restart.count() + close.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_NE(CloseButton(dialog), nullptr);
    QTest::mouseClick(CloseButton(dialog), Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    EXPECT_TRUE(dialog.isHidden());

    ASSERT_TRUE(ShowAndWait(dialog));
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(MinorButton(dialog), Qt::LeftButton); });
    EXPECT_EQ(qApp->exec(), 101);
    EXPECT_EQ(restart.count(), 1);
    EXPECT_EQ(install.count(), 1);
    EXPECT_TRUE(dialog.isHidden());
  });
}

TEST(DriverInstallDialogTest, ReadinessTurnsTheButtonInstalled) {
  struct Case {
    platform::SystemVersion version;
    const char* lang;
    const char* installed;
    const char* go;  // the first look's button
  };
  const Case cases[] = {
      {{14, 0, 0}, "en", "Installed", "Install now"},
      {{12, 6, 0}, "en", "Installed. It takes effect after the computer restarts.", "Install now"},
      {{12, 6, 0}, "de", "Installiert. Wird nach dem Neustart des Computers wirksam", "Jetzt installieren"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.installed);
    ChildOptions options;
    options.lang = c.lang;
    InChild(options, [&](const std::string&) {
      platform::ScopedSystemVersion version(c.version);
      DriverInstallDialog dialog;
      int calls = 0;
      bool ready = false;
      dialog.Init([&] {
        ++calls;
        return ready;
      });
      QTest::qWait(500);
      EXPECT_EQ(calls, 0) << "no test while hidden";
      ASSERT_TRUE(ShowAndWait(dialog));
      ASSERT_TRUE(QTest::qWaitFor([&] { return calls >= 2; }, kWait));
      EXPECT_EQ(Background(MainButton(dialog)), kBlue);
      ready = true;
      ASSERT_TRUE(QTest::qWaitFor([&] { return MainButton(dialog)->text() == QString::fromUtf8(c.installed); }, kWait));
      EXPECT_EQ(Background(MainButton(dialog)), kGray);
      EXPECT_EQ(Style(MainButton(dialog), "color"), "rgba(255,255,255,255)");
      EXPECT_TRUE(MainButton(dialog)->isEnabled());
      if (c.version.major == 14) testsupport::SaveDialogScreenshot(&dialog, "driver_permission", "driver_install_installed");

      // Init brings the first look back; without a test nothing changes it.
      dialog.Init(nullptr);
      EXPECT_EQ(MainButton(dialog)->text(), QString::fromUtf8(c.go));
      EXPECT_EQ(Background(MainButton(dialog)), kBlue);
      QTest::qWait(500);
      EXPECT_EQ(MainButton(dialog)->text(), QString::fromUtf8(c.go));
    });
  }
}

TEST(DriverInstallDialogTest, InstallsBothDriversThroughTheCoordinator) {
  InChild([](const std::string&) {
    driver_test::Machine machine(driver_test::MachineState{{14, 0, 0}, false, false, false});
    auto* drivers = utils::DriverManager::GetInstance();
    DriverInstallDialog dialog;
    dialog.Init([drivers] { return drivers->CameraDriverIsReady() && drivers->RootDriverIsReady(); });
    QObject::connect(&dialog, &DriverInstallDialog::GoToInstallClicked,
                     [drivers] { drivers->InstallRootDriverAndCameraDriver(); });
    ASSERT_TRUE(ShowAndWait(dialog));
    QTest::mouseClick(MainButton(dialog), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return machine.fixture().ActivationRequests() == 1; }, kWait));
    EXPECT_EQ(machine.auth().prompt_count(), 1);
    EXPECT_EQ(MainButton(dialog)->text(), "Install now");
    machine.ExtensionActivated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return MainButton(dialog)->text() == "Installed"; }, kWait));
    EXPECT_EQ(Background(MainButton(dialog)), kGray);
  });
}

TEST(ByodDriverInstallDialogTest, TextsAndButtons) {
  InChild([](const std::string&) {
    ByodDriverInstallDialog dialog;
    EXPECT_EQ(Title(dialog), "Driver installation");
    EXPECT_EQ(Description(dialog), "Install the audio and video driver for full audio and video sharing");
    EXPECT_EQ(MainButton(dialog)->text(), "Install");
    EXPECT_TRUE(MinorButton(dialog)->isHidden());
    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "driver_permission", "byod_driver_install");
    QTest::mouseClick(MainButton(dialog), Qt::LeftButton);  // no action yet: nothing happens
    EXPECT_TRUE(dialog.isVisible());

    int installs = 0;
    dialog.Init([&] { ++installs; }, nullptr);
    QTest::mouseClick(MainButton(dialog), Qt::LeftButton);
    QTest::mouseClick(MainButton(dialog), Qt::LeftButton);
    EXPECT_EQ(installs, 2);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(CloseButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isHidden());
  });
}

TEST(ByodDriverInstallDialogTest, PollHidesOnceReady) {
  InChild([](const std::string&) {
    ByodDriverInstallDialog dialog;
    int first = 0;
    int second = 0;
    dialog.Init(nullptr, [&] {
      ++first;
      return true;
    });
    QTest::qWait(500);
    EXPECT_EQ(first, 0) << "no check while hidden";
    ASSERT_TRUE(ShowAndWait(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, kWait));
    EXPECT_GE(first, 1);

    // Init while shown: the next poll uses the new check.
    dialog.Init(nullptr, [&] {
      ++first;
      return false;
    });
    ASSERT_TRUE(ShowAndWait(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first >= 3; }, kWait));
    EXPECT_TRUE(dialog.isVisible());
    dialog.Init(nullptr, [&] {
      ++second;
      return true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, kWait));
    EXPECT_GE(second, 1);
  });
}

// The prompt stays open while the administrator prompt is pending, and closes
// once the install has gone through.
TEST(ByodDriverInstallDialogTest, WithTheCoordinator) {
  struct Case {
    const char* name;
    driver_test::MachineState state;
    bool camera;
  };
  const Case cases[] = {
      {"root", {{14, 0, 0}, false, true, true}, false},
      {"camera", {{14, 0, 0}, true, false, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&](const std::string&) {
      driver_test::Machine machine(c.state);
      auto* drivers = utils::DriverManager::GetInstance();
      ByodDriverInstallDialog dialog;
      int polls = 0;
      if (c.camera) {
        dialog.Init([drivers] { drivers->InstallCameraDriver(); },
                    [&] { return ++polls, drivers->CameraDriverIsReady(); });
      } else {
        machine.auth().HoldPrompts(true);
        dialog.Init([drivers] { drivers->InstallRootDriver(); },
                    [&] { return ++polls, drivers->RootDriverIsReady(); });
      }
      ASSERT_TRUE(ShowAndWait(dialog));
      QTest::mouseClick(MainButton(dialog), Qt::LeftButton);
      if (c.camera) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return machine.fixture().ActivationRequests() == 1; }, kWait));
      } else {
        ASSERT_TRUE(machine.auth().WaitForHeldPrompt());
      }
      const int before = polls;
      ASSERT_TRUE(QTest::qWaitFor([&] { return polls >= before + 2; }, kWait));
      EXPECT_TRUE(dialog.isVisible());
      if (c.camera) {
        machine.ExtensionActivated();
      } else {
        machine.auth().HoldPrompts(false);
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, kWait));
    });
  }
}

}  // namespace
