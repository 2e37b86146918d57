// The main window's mirror page in the connected mirroring scene: the source
// list after a connect, a pick, Start and Stop through the mirror manager,
// the disconnect through the switch-device dialog, "auto_mirror".
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>

#include "config/setting.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "main_window/main_window.h"
#include "mirror/mirror_test_support.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/widget_support.h"

namespace {

using namespace mirror_test;

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment(6400, 1440));

template <typename T>
T* Child(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

// A shown main window on the fixture's objects, as start-up wires it.
struct Window {
  explicit Window(ConnectedMirrorFixture& f)
      : switch_dialog(new SwitchDeviceDialog),
        // The fixture owns its manager.
        manager(&f.Manager(), [](MirrorManager*) {}) {
    switch_dialog->SetController(f.GetController());
    window.SetSwitchDeviceDialog(switch_dialog);
    window.SetController(f.GetController());
    window.SetMirrorPageData(f.List());
    window.SetMirrorManager(manager);
    window.show();
  }
  // The main stack's page, or the connected page's current page.
  QString Page() {
    QWidget* page = Child<QStackedWidget>(window, "main_stack")->currentWidget();
    if (page->objectName() == "connected_page") page = Child<QStackedWidget>(*page, "page_stack")->currentWidget();
    return page->objectName();
  }
  QListWidget* List() { return Child<QListWidget>(window, "source_list"); }
  QPushButton* MirrorButton() { return Child<QPushButton>(window, "mirror_btn"); }
  void Pick(int row) {
    QListWidget* list = List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  int Row(const QString& name) {
    for (int i = 0; i < List()->count(); ++i)
      if (List()->item(i)->text() == name) return i;
    return -1;
  }

  QSharedPointer<SwitchDeviceDialog> switch_dialog;
  std::shared_ptr<MirrorManager> manager;
  MainWindow window;
};

FixtureOptions NotConnected(bool auto_mirror = false) {
  FixtureOptions options;
  options.connect = false;
  options.before_controller = [auto_mirror] { Setting::SetValue(Setting::kAutoMirror, auto_mirror); };
  return options;
}

// In English, as the program shows it (its screenshots are the README's).
TEST(MirrorPage, ListsPicksSharesStopsAndDisconnects) {
  InMirrorApp([] {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/en.qm")));
    QCoreApplication::installTranslator(&english);
    ConnectedMirrorFixture f(NotConnected());
    Window w(f);
    EXPECT_EQ(w.Page(), "connect_page");
    testsupport::CrossThreadSpy disconnected(f.GetController().get(), &Controller::Disconnected);
    ASSERT_TRUE(f.Connect());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Page(), "mirror_page");

    // The list as published: screens, the extended display, the windows; the first selected.
    ASSERT_TRUE(Pump([&] { return w.List()->count() > 0 && f.Item("B") != nullptr; }, 60s));
    const auto sources = f.List()->GetSourceList();
    ASSERT_EQ(size_t(w.List()->count()), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(w.List()->item(int(i))->text(), sources[i]->GetName());
    EXPECT_EQ(w.List()->item(0)->text(), "Desktop 1");
    EXPECT_EQ(w.List()->item(1)->text(), "Desktop 2");
    const int expansion = w.Row("Extended screen");
    const int b = w.Row("B");
    ASSERT_GT(expansion, 0);
    EXPECT_GT(b, expansion);
    EXPECT_GT(w.Row("N"), expansion);
    EXPECT_EQ(w.List()->currentRow(), 0);
    EXPECT_TRUE(sources[0]->IsSelected());
    EXPECT_EQ(w.MirrorButton()->text(), "Start");

    // A pick selects only it, once each.
    QSignalSpy picks(f.List().get(), &MirrorListData::SelectedChanged);
    for (int row : {b, 0}) {
      w.Pick(row);
      EXPECT_EQ(w.List()->currentRow(), row);
      for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->IsSelected(), int(i) == row) << i;
    }
    EXPECT_EQ(picks.count(), 2);
    testsupport::SaveScreenshot(&w.window, "main_window", "mirror_page_idle");

    // Start: the receiver decodes the left monitor (red), the button reads Stop.
    testsupport::CrossThreadSpy stopped(f.Service().get(), &ScreenShareService::Stopped);
    QTest::mouseClick(w.MirrorButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'r'));
    ASSERT_TRUE(Pump([&] { return w.MirrorButton()->text() == "Stop"; }));
    testsupport::SaveScreenshot(&w.window, "main_window", "mirror_page_sharing");
    QTest::mouseClick(w.MirrorButton(), Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return stopped.count() == 1 && w.MirrorButton()->text() == "Start"; }));
    EXPECT_FALSE(f.Manager().IsMirroring());

    // Disconnect asks first; Confirm ends the session, back on the connect page.
    QTest::mouseClick(Child<QPushButton>(w.window, "disconnect_btn"), Qt::LeftButton);
    ASSERT_TRUE(w.switch_dialog->isVisible());
    EXPECT_EQ(w.Page(), "mirror_page");
    QTest::mouseClick(Child<QPushButton>(*w.switch_dialog, "main_btn"), Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return disconnected.count() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Page(), "connect_page");
    EXPECT_FALSE(w.switch_dialog->isVisible());
  });
}

TEST(MirrorPage, CancelOnTheSwitchDeviceDialogKeepsTheSession) {
  InMirrorApp([] {
    ConnectedMirrorFixture f(NotConnected());
    Window w(f);
    ASSERT_TRUE(f.Connect());
    testsupport::CrossThreadSpy disconnected(f.GetController().get(), &Controller::Disconnected);
    QTest::mouseClick(Child<QPushButton>(w.window, "disconnect_btn"), Qt::LeftButton);
    ASSERT_TRUE(w.switch_dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(*w.switch_dialog, "minor_btn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.switch_dialog->isVisible());
    EXPECT_EQ(w.Page(), "mirror_page");
    EXPECT_EQ(disconnected.count(), 0);
    EXPECT_TRUE(f.GetController()->GetScreenShareService());
  });
}

TEST(MirrorPage, AutoMirrorStartsOnceTheListIsPublished) {
  for (bool auto_mirror : {true, false}) {
    SCOPED_TRACE(auto_mirror);
    InMirrorApp([auto_mirror] {
      ConnectedMirrorFixture f(NotConnected(auto_mirror));
      Window w(f);
      testsupport::CrossThreadSpy started(f.Service().get(), &ScreenShareService::Started);
      ASSERT_TRUE(f.Connect());
      ASSERT_TRUE(Pump([&] { return w.List()->count() > 0; }, 60s));
      if (auto_mirror) {
        ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'r'));
        ASSERT_TRUE(Pump([&] { return started.count() == 1 && w.MirrorButton()->text() == "Stop"; }));
        return;
      }
      // The list is shown and nothing was asked of the receiver.
      QCoreApplication::processEvents();
      EXPECT_FALSE(f.Service()->IsCasting());
      EXPECT_EQ(started.count(), 0);
      EXPECT_EQ(w.MirrorButton()->text(), "Start");
      QTest::mouseClick(w.MirrorButton(), Qt::LeftButton);
      ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'r'));
      ASSERT_TRUE(Pump([&] { return started.count() == 1 && w.MirrorButton()->text() == "Stop"; }));
    });
  }
}

}  // namespace
