// Application fonts: one registration per file, failures retried.
#include <QFile>
#include <QFontDatabase>

#include "app_test_support.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "utils/font_factory.h"

namespace {

size_t RegistrationLines() { return testsupport::GrepOwnLog("addApplicationFont").size(); }

TEST(FontFactoryTest, RegistersAFileOnceAndKeepsItsFamily) {
  apptest::GuiApp app;
  utils::FontFactory fonts;
  const size_t before = RegistrationLines();
  const QString family = fonts.RegisterFont(KV_TEST_FONT);
  EXPECT_EQ(family, "DejaVu Sans");
  EXPECT_EQ(fonts.RegisterFont(KV_TEST_FONT), family);
  EXPECT_EQ(RegistrationLines(), before + 1);
  EXPECT_TRUE(QFontDatabase().families().contains(family));
}

TEST(FontFactoryTest, AFileThatIsNoFontGivesNothingAndIsTriedAgain) {
  apptest::GuiApp app;
  testsupport::TempDir dir;
  const QString path = QString::fromStdString(dir.path() + "/not-a-font.ttf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("these bytes are no font at all");
  }
  utils::FontFactory fonts;
  const size_t before = RegistrationLines();
  EXPECT_EQ(fonts.RegisterFont(path), "");
  EXPECT_EQ(fonts.RegisterFont(path), "");
  EXPECT_EQ(fonts.RegisterFont(QString::fromStdString(dir.path() + "/missing.ttf")), "");
  EXPECT_EQ(RegistrationLines(), before + 3);
  // A failure leaves the factory usable.
  EXPECT_EQ(fonts.RegisterFont(KV_TEST_FONT), "DejaVu Sans");
}

}  // namespace
