// The English catalogue holds every text of the prompt dialogs in its context.
#include <gtest/gtest.h>

#include <QTranslator>

#include "dialog/prompt_test_support.h"

namespace {

struct Text {
  const char* context;
  const char* source;
};

const Text kTexts[] = {
    {"PermissionDialogFactory", "Security and privacy"},
    {"PermissionDialogFactory", "Can't get screen shot,"},
    {"PermissionDialogFactory", "Screen recording permission management"},
    {"PermissionDialogFactory", "Unable to touch back,"},
    {"PermissionDialogFactory", "Auxiliary function permission management"},
    {"PermissionDialogFactory", "Unable to get nearby devices,"},
    {"PermissionDialogFactory", "Positioning Permissions"},
    {"PermissionDialog", "Go to open"},
    {"PermissionDialog", "Open invalid?"},
    {"PermissionDialog", "Please click go to %1,find and check this application in the application list"},
    {"PermissionDialog",
     "Please click go to %1,find and check this application in the application list, no need to restart"},
    {"InvalidPermission", "Please follow the steps below"},
    {"InvalidPermission", "Click here to enter privacy management"},
    {"InvalidPermission", "Find and click on the \"Screen Recording\" permission (or other permissions)"},
    {"InvalidPermission", "Select this application and click \"-\" at the bottom to delete permissions"},
    {"InvalidPermission", "Click here to enter the file location"},
    {"InvalidPermission",
     "Drag this app from the Finder into the screen recording permission list (or other permission list)"},
    {"DoNotDisturbDialog", "Screen share request rejected"},
    {"DoNotDisturbDialog",
     "Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen "
     "to the device, please inform the user to turn off the do not disturb mode"},
    {"DoNotDisturbDialog", "Got it"},
    {"SwitchDeviceDialog", "Are you sure to disconnect?"},
    {"SwitchDeviceDialog", "Confirm"},
    {"SwitchDeviceDialog", "Cancel"},
    {"VirtualScreenErrorDialog", "Expansion driver failed to open"},
    {"VirtualScreenErrorDialog", "The current computer does not support the expansion screen driver function"},
    {"VirtualScreenErrorDialog", "Got it"},
    {"CodeVerifyDialog", "Please enter a four-bit verification code"},
    {"CodeVerifyDialog", "Input error"},
    {"CodeVerifyDialog", "Waiting timeout"},
    {"CodeVerifyDialog", "Connection has been reset, please retry"},
    {"CodeVerifyDialog", "Confirm"},
    {"ConnectDialog", "The current computer and the IFPD device are not in the same network and cannot be connected."},
    {"ConnectDialog", "Connecting"},
    {"ConnectDialog", "Confirm"},
    {"ConnectDialog", "Whether to connect to Wi-Fi:"},
    {"ConnectDialog", "Connecting to Wi-Fi:"},
    {"ConnectDialog", "Establishing connection with IFPD device"},
    {"ConnectDialog", "Establishing connection with IFPD device %1"},
    {"ConnectDialog", "Cancel"},
    {"ConnectDialog", "Connect failed"},
    {"ConnectDialog", "Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device"},
    {"ConnectDialog", "Network switching  failed, please check the local and IFPD device network"},
    {"ConnectDialog", "The pincode has been entered incorrectly, please check again"},
    {"ConnectDialog", "There may be a problem with the current network, please recheck"},
    {"ConnectDialog", "Error code"},
};

TEST(PromptTranslations, EnglishCatalogueHoldsEveryText) {
  prompttest::InChild([] {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/en.qm")));
    for (const Text& t : kTexts) {
      EXPECT_EQ(english.translate(t.context, t.source), QString::fromUtf8(t.source)) << t.context << ": " << t.source;
    }
  });
}

}  // namespace
