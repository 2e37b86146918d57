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
