// The update prompt's four pages: texts, pictures and buttons as built, in
// English and Chinese, and the forced prompt without its minor button.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <iterator>
#include <functional>
#include <memory>
#include <vector>

#include "dialog/small_dialog_support.h"
#include "interrupt_dialog/update/update_download_dialog.h"
#include "interrupt_dialog/update/update_fail_dialog.h"
#include "interrupt_dialog/update/update_new_version_dialog.h"
#include "interrupt_dialog/update/update_success_dialog.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;
using testsupport::StyleValue;

const QString kBlue = QStringLiteral("rgba(73,129,242,255)");

struct PageCase {
  const char* name;
  std::function<std::unique_ptr<InterruptWidgetDialog>()> make;
  const char* title;
  const char* description;  // empty: hidden
  const char* icon;
  const char* main;   // empty: hidden
  const char* minor;  // empty: hidden
};

const PageCase kEnglish[] = {
    {"new_version", [] { return std::make_unique<UpdateNewVersionDialog>(); }, "New version available", "",
     ":/image/macos_update_download@2x.png", "Update", "Remind me later"},
    {"download", [] { return std::make_unique<UpdateDownloadDialog>(); }, "Downloading the installation package", "0%",
     ":/image/macos_update_download@2x.png", "", "Cancel"},
    {"success", [] { return std::make_unique<UpdateSuccessDialog>(); }, "Download complete", "",
     ":/image/macos_download_success@2x.png", "", "Exit and install"},
    {"fail", [] { return std::make_unique<UpdateFailDialog>(); }, "Download failed", "Timed out",
     ":/image/macos_download_fail@2x.png", "Retry", "Cancel"},
};

const PageCase kChinese[] = {
    {"new_version", [] { return std::make_unique<UpdateNewVersionDialog>(); }, "发现新版本", "",
     ":/image/macos_update_download@2x.png", "更新", "下次提醒"},
    {"download", [] { return std::make_unique<UpdateDownloadDialog>(); }, "安装包下载中", "0%",
     ":/image/macos_update_download@2x.png", "", "取消"},
    {"success", [] { return std::make_unique<UpdateSuccessDialog>(); }, "下载成功", "",
     ":/image/macos_download_success@2x.png", "", "退出并安装"},
    {"fail", [] { return std::make_unique<UpdateFailDialog>(); }, "下载失败", "等待超时",
     ":/image/macos_download_fail@2x.png", "重试", "取消"},
};

ChildOptions Lang(const char* lang) {
  ChildOptions options;
  options.lang = lang;
  return options;
}

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

void CheckButton(QPushButton* button, const char* text) {
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->isHidden(), QString::fromUtf8(text).isEmpty());
  if (!button->isHidden()) {
    EXPECT_EQ(button->text(), QString::fromUtf8(text));
  }
}

void CheckPage(const PageCase& c) {
  auto page = c.make();
  EXPECT_EQ(Title(*page), QString::fromUtf8(c.title));
  auto* description = page->findChild<QWidget*>(QStringLiteral("description"));
  ASSERT_NE(description, nullptr);
  const QString expected = QString::fromUtf8(c.description);
  EXPECT_EQ(description->isHidden(), expected.isEmpty());
  if (!expected.isEmpty()) {
    EXPECT_EQ(Description(*page), expected);
    auto* edit = qobject_cast<QTextEdit*>(description);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
  }
  auto* icon = page->findChild<QLabel*>(QStringLiteral("icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Argb(icon->pixmap(Qt::ReturnByValue).toImage()), Argb(QImage(QString::fromLatin1(c.icon))));
  CheckButton(MainButton(*page), c.main);
  CheckButton(MinorButton(*page), c.minor);
  if (!MainButton(*page)->isHidden()) {
    EXPECT_EQ(StyleValue(MainButton(*page)->styleSheet(), "QPushButton", "background-color"), kBlue);
  }
  if (!MinorButton(*page)->isHidden()) {
    EXPECT_EQ(StyleValue(MinorButton(*page)->styleSheet(), "QPushButton", "color"), kBlue);
  }
  EXPECT_NE(CloseButton(*page), nullptr);
}

// Builds and checks every page; how many were checked to their end.
size_t CheckPages(const PageCase* cases, size_t count) {
  size_t checked = 0;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].name);
    CheckPage(cases[i]);
    if (!::testing::Test::HasFatalFailure()) ++checked;
  }
  return checked;
}

TEST(UpdatePagesTest, EnglishTextsPicturesAndButtons) {
  dialogtest::InChild(Lang("en"), [](const std::string&) {
    EXPECT_EQ(CheckPages(kEnglish, std::size(kEnglish)), std::size(kEnglish));
  });
}

TEST(UpdatePagesTest, ChineseTextsPicturesAndButtons) {
  dialogtest::InChild(Lang("zh_CN"), [](const std::string&) {
    EXPECT_EQ(CheckPages(kChinese, std::size(kChinese)), std::size(kChinese));
  });
}

TEST(UpdatePagesTest, ForceStatusTakesTheMinorButtonAwayAndBack) {
  dialogtest::InChild(Lang("en"), [](const std::string&) {
    UpdateNewVersionDialog page;
    page.SetForceStatus(true);
    EXPECT_TRUE(MinorButton(page)->isHidden());
    EXPECT_FALSE(MainButton(page)->isHidden());
    page.SetForceStatus(false);
    EXPECT_FALSE(MinorButton(page)->isHidden());
    EXPECT_EQ(MinorButton(page)->text(), "Remind me later");
  });
}

TEST(UpdatePagesTest, PicturesLoadAndDiffer) {
  dialogtest::InChild(Lang("en"), [](const std::string&) {
    const std::vector<QImage> images = testsupport::LoadDistinctPictures({
        ":/image/macos_update_download@2x.png", ":/image/macos_download_success@2x.png",
        ":/image/macos_download_fail@2x.png", ":/image/connect_wifi_icon@2x.png", ":/image/about_icon@2x.png",
        ":/image/permission_icon@2x.png", ":/image/user_experience_plan_icon@2x.png"});
    ASSERT_FALSE(images.empty());
    // Twice the frame's 52-pixel icon square.
    EXPECT_EQ(images[0].size(), QSize(104, 104));
  });
}

}  // namespace
