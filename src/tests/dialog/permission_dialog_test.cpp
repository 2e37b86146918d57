// The permission prompts and the stale-permission guide against the
// simulated permission store, window list and recording URL opener.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "dialog/prompt_test_support.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/permission/permission_dialog_factory.h"
#include "platform/permission/permission_store.h"
#include "platform/window_list.h"
#include "platform/workspace/url_opener.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"

namespace {

using prompttest::Child;
using prompttest::ContentWidget;
using prompttest::InChild;
using prompttest::kWait;
using prompttest::PlainText;

const std::string kPane = "x-apple.systempreferences:com.apple.preference.security?Privacy_";

// The permission world a case starts from: nothing granted.
struct World {
  std::shared_ptr<platform::SimulatedPermissionStore> store = std::make_shared<platform::SimulatedPermissionStore>();
  std::shared_ptr<platform::SimulatedWindowList> windows = std::make_shared<platform::SimulatedWindowList>();
  QProcess sleeper;

  World() {
    store->SetAccessibilityTrusted(false);
    store->SetLocationStatus(4);  // when in use
    platform::PermissionStore::Set(store);
    platform::WindowList::Set(windows);
    platform::UrlOpener::Shared().Reset();
  }
  ~World() {
    if (sleeper.state() != QProcess::NotRunning) {
      sleeper.kill();  // our own child, by its pid
      sleeper.waitForFinished(kWait);
    }
  }

  // Grants the permission of the type the way the system would show it.
  void Grant(PermissionType type) {
    switch (type) {
      case kScreenRecord: {
        // A readable window title of another live program.
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(sleeper.waitForStarted(kWait));
        platform::SimulatedWindowList::Window w;
        w.info.number = 41;
        w.info.title = "Terminal";
        w.info.owner_name = "sleep";
        w.info.pid = static_cast<uint32_t>(sleeper.processId());
        w.info.width = 300;
        w.info.height = 200;
        windows->Put(w);
        break;
      }
      case kAccessibility:
        store->SetAccessibilityTrusted(true);
        break;
      default:
        store->SetLocationStatus(3);
        break;
    }
  }
};

int Count(const QSignalSpy& spy, bool value) {
  int n = 0;
  for (const auto& args : spy) n += args.at(0).toBool() == value ? 1 : 0;
  return n;
}

struct PromptCase {
  PermissionType type;
  const char* reason;
  const char* settings_name;
  bool no_restart;
  Qt::WindowModality modality;
  const char* pane;
};

const PromptCase kPrompts[] = {
    {kScreenRecord, "Can't get screen shot,", "Screen recording permission management", false, Qt::ApplicationModal,
     "ScreenCapture"},
    {kAccessibility, "Unable to touch back,", "Auxiliary function permission management", true, Qt::ApplicationModal,
     "Accessibility"},
    {kLocation, "Unable to get nearby devices,", "Positioning Permissions", true, Qt::WindowModal, "LocationServices"},
};

QLabel* PromptLabel(PermissionDialog& dialog) { return qobject_cast<QLabel*>(ContentWidget(dialog, 4)); }

TEST(PermissionDialogTest, PromptsNameTheReasonAndLinkTheSettings) {
  InChild([] {
    World world;
    prompttest::RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    for (const PromptCase& c : kPrompts) {
      SCOPED_TRACE(c.reason);
      auto dialog = PermissionDialogFactory::CreatePermissionDialog(c.type);
      ASSERT_TRUE(dialog);
      EXPECT_EQ(Child<QWidget>(*dialog, "title")->property("plainText").toString(), "Security and privacy");
      EXPECT_EQ(Child<QPushButton>(*dialog, "main_btn")->text(), "Go to open");
      EXPECT_EQ(Child<QPushButton>(*dialog, "minor_btn")->text(), "Open invalid?");
      EXPECT_FALSE(Child<QWidget>(*dialog, "main_btn")->isHidden());
      EXPECT_FALSE(Child<QWidget>(*dialog, "minor_btn")->isHidden());
      EXPECT_EQ(dialog->windowModality(), c.modality);
      auto* icon = Child<QLabel>(*dialog, "icon");
      ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
      EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(), QImage(":/image/permission_icon@2x.png").convertToFormat(
                                               icon->pixmap(Qt::ReturnByValue).toImage().format()));

      // The frame's own description left the column; the label sits under the title.
      auto* description = Child<QWidget>(*dialog, "description");
      EXPECT_EQ(prompttest::ContentLayout(*dialog)->indexOf(description), -1);
      EXPECT_EQ(ContentWidget(*dialog, 3), Child<QWidget>(*dialog, "title"));
      QLabel* label = PromptLabel(*dialog);
      ASSERT_NE(label, nullptr);
      const QString expected = QString::fromUtf8(c.reason) + "Please click go to " + c.settings_name +
                               ",find and check this application in the application list" +
                               (c.no_restart ? ", no need to restart" : "");
      EXPECT_EQ(PlainText(label), expected);
      EXPECT_TRUE(label->text().contains("style=\"text-decoration:none;color:#2B8CFF\""));
      EXPECT_TRUE(label->text().contains(QString(">") + c.settings_name + "</a>"));
      EXPECT_TRUE(label->wordWrap());
      EXPECT_EQ(label->font().pixelSize(), 14);
      EXPECT_EQ(label->palette().color(QPalette::Inactive, label->foregroundRole()), QColor("#80000000"));
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

      EXPECT_TRUE(translator.Seen("PermissionDialogFactory", c.reason));
      EXPECT_TRUE(translator.Seen("PermissionDialogFactory", c.settings_name));
      testsupport::SaveDialogScreenshot(dialog.data(), "connect_dialogs", QString("permission_%1").arg(int(c.type)));
    }
    EXPECT_TRUE(translator.Seen("PermissionDialogFactory", "Security and privacy"));
    for (const char* text : {"Go to open", "Open invalid?",
                             "Please click go to %1,find and check this application in the application list",
                             "Please click go to %1,find and check this application in the application list, no "
                             "need to restart"}) {
      EXPECT_TRUE(translator.Seen("PermissionDialog", text)) << text;
    }
    for (const char* text : {"Please follow the steps below", "Click here to enter privacy management",
                             "Click here to enter the file location"}) {
      EXPECT_TRUE(translator.Seen("InvalidPermission", text)) << text;
    }
    QCoreApplication::removeTranslator(&translator);
  });
}

TEST(PermissionDialogTest, ShownPollsUntilGrantedAndHiddenStops) {
  for (const PromptCase& c : kPrompts) {
    SCOPED_TRACE(c.reason);
    InChild([&] {
      World world;
      auto dialog = PermissionDialogFactory::CreatePermissionDialog(c.type);
      QSignalSpy spy(dialog.data(), &PermissionDialog::checkPermissionAccessed);
      dialog->show();
      ASSERT_EQ(spy.count(), 1);
      EXPECT_FALSE(spy.at(0).at(0).toBool());
      // Not granted: a few polls go by without a word.
      QTest::qWait(450);
      EXPECT_EQ(spy.count(), 1);
      world.Grant(c.type);
      ASSERT_TRUE(QTest::qWaitFor([&] { return Count(spy, true) >= 2; }, kWait)) << spy.count();
      EXPECT_EQ(Count(spy, false), 1);
      EXPECT_TRUE(dialog->isVisible());  // the owner hides it, not the dialog
      dialog->hide();
      const int after_hide = spy.count();
      QTest::qWait(450);
      EXPECT_EQ(spy.count(), after_hide);
      // Shown again: false first, then the granted polls.
      dialog->show();
      ASSERT_EQ(spy.count(), after_hide + 1);
      EXPECT_FALSE(spy.last().at(0).toBool());
      EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() > after_hide + 1; }, kWait));
      dialog->hide();
    });
  }
}

TEST(PermissionDialogTest, MainButtonAndLinkEachOpenTheSettingsPaneAndCloseHides) {
  for (const PromptCase& c : kPrompts) {
    SCOPED_TRACE(c.reason);
    InChild([&] {
      World world;
      auto dialog = PermissionDialogFactory::CreatePermissionDialog(c.type);
      dialog->show();
      const std::vector<std::string> one = {kPane + c.pane};
      QTest::mouseClick(Child<QPushButton>(*dialog, "main_btn"), Qt::LeftButton);
      EXPECT_EQ(platform::UrlOpener::Shared().Opened(), one);
      platform::UrlOpener::Shared().Reset();
      emit PromptLabel(*dialog)->linkActivated(QStringLiteral("#open"));
      EXPECT_EQ(platform::UrlOpener::Shared().Opened(), one);
      EXPECT_TRUE(dialog->isVisible());
      emit dialog->closeClicked();
      EXPECT_FALSE(dialog->isVisible());
    });
  }
}

InvalidPermission* VisibleGuide() {
  InvalidPermission* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* guide = qobject_cast<InvalidPermission*>(w);
    if (guide && guide->isVisible()) {
      if (found) return nullptr;  // more than one
      found = guide;
    }
  }
  return found;
}

// Receives the URLs handed to the desktop services.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

TEST(PermissionDialogTest, OpenInvalidShowsTheOneGuideWithItsFiveSteps) {
  InChild([] {
    World world;
    auto dialog = PermissionDialogFactory::CreatePermissionDialog(kScreenRecord);
    dialog->show();
    auto* minor = Child<QPushButton>(*dialog, "minor_btn");
    QTest::mouseClick(minor, Qt::LeftButton);
    InvalidPermission* guide = VisibleGuide();
    ASSERT_NE(guide, nullptr);
    QTest::mouseClick(minor, Qt::LeftButton);
    EXPECT_EQ(VisibleGuide(), guide);
    int guides = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) guides += qobject_cast<InvalidPermission*>(w) ? 1 : 0;
    EXPECT_EQ(guides, 1);

    EXPECT_EQ(Child<QWidget>(*guide, "title")->property("plainText").toString(), "Please follow the steps below");
    EXPECT_TRUE(Child<QWidget>(*guide, "main_btn")->isHidden());
    EXPECT_TRUE(Child<QWidget>(*guide, "minor_btn")->isHidden());
    EXPECT_EQ(prompttest::ContentLayout(*guide)->indexOf(Child<QWidget>(*guide, "description")), -1);
    // The link's spaces around its text: the one before merges with the number's.
    const QString steps[] = {
        "1. Click here to enter privacy management ",
        "2. Find and click on the \"Screen Recording\" permission (or other permissions)",
        "3. Select this application and click \"-\" at the bottom to delete permissions",
        "4. Click here to enter the file location ",
        "5. Drag this app from the Finder into the screen recording permission list (or other permission list)",
    };
    std::vector<QLabel*> labels;
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      auto* label = qobject_cast<QLabel*>(ContentWidget(*guide, 4 + i));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(PlainText(label), steps[i]);
      const bool link = i == 0 || i == 3;
      EXPECT_EQ(label->text().contains("style=\"text-decoration:none;color:#4981F2\""), link);
      EXPECT_EQ(label->palette().color(QPalette::Active, label->foregroundRole()), QColor("#E1000000"));
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
      labels.push_back(label);
    }
    testsupport::SaveDialogScreenshot(guide, "connect_dialogs", "permission_guide");

    // Step 1 asks for screen recording, which opens its pane.
    platform::UrlOpener::Shared().Reset();
    emit labels[0]->linkActivated(QStringLiteral("#open"));
    EXPECT_EQ(platform::UrlOpener::Shared().Opened(), std::vector<std::string>{kPane + "ScreenCapture"});
    // Step 4 opens the folder that holds the bundle.
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    const size_t logged = testsupport::GrepOwnLog("open dir ").size();
    emit labels[3]->linkActivated(QStringLiteral("#open"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir up(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(up.cdUp());
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0].scheme(), "file");
    EXPECT_TRUE(recorder.urls[0].toString().startsWith("file:///"));
    EXPECT_EQ(recorder.urls[0].toLocalFile(), up.absolutePath());
    EXPECT_TRUE(QTest::qWaitFor([&] { return testsupport::GrepOwnLog("open dir ").size() == logged + 1; }, kWait));
    EXPECT_EQ(testsupport::GrepOwnLog("open dir " + up.absolutePath().toStdString()).size(), 1u);

    // Links and the prompt's closing leave the guide open; its own close hides it.
    EXPECT_TRUE(guide->isVisible());
    emit dialog->closeClicked();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(guide->isVisible());
    auto* close = Child<QPushButton>(*guide, "mac_close");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(guide->isVisible());
  });
}

TEST(PermissionDialogTest, OtherTypesGiveABareDialogThatOnlySaysFalse) {
  InChild([] {
    World world;
    for (PermissionType type : {kBluetooth, kMicrophone, kAudioDriver}) {
      SCOPED_TRACE(int(type));
      auto dialog = PermissionDialogFactory::CreatePermissionDialog(type);
      ASSERT_TRUE(dialog);
      EXPECT_TRUE(Child<QWidget>(*dialog, "title")->property("plainText").toString().isEmpty());
      QSignalSpy spy(dialog.data(), &PermissionDialog::checkPermissionAccessed);
      dialog->show();
      ASSERT_EQ(spy.count(), 1);
      EXPECT_FALSE(spy.at(0).at(0).toBool());
      QTest::qWait(450);
      EXPECT_EQ(spy.count(), 1);
      QTest::mouseClick(Child<QPushButton>(*dialog, "main_btn"), Qt::LeftButton);
      EXPECT_TRUE(platform::UrlOpener::Shared().Opened().empty());
      dialog->hide();
    }
  });
}

}  // namespace

#include "permission_dialog_test.moc"
