// The main window's mirror page in the connected mirroring scene: the source
// list after a connect, a pick, Start and Stop through the mirror manager,
// the disconnect through the switch-device dialog, "auto_mirror".
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>
#include <utility>

#include "config/setting.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "main_window/main_window.h"
#include "min_mode/expend_toolsbar_button/expend_toolsbar_button.h"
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

// Window titles of any length and direction: a title wider than the list
// ends in "…" and shows whole as its row's tool tip, as plain text; the list
// never scrolls sideways.
TEST(MirrorPage, LongAndRightToLeftTitlesElideWithTheirToolTip) {
  InMirrorApp([] {
    const QString long_title = QStringLiteral(
        "Quarterly report for the board, final draft with every appendix, every table and every chart, and a "
        "title that goes on and on well past the edge of the list.odt");
    const QString arabic = QString::fromUtf8(
        "تقرير الربع الأول للمجلس مع جميع الملاحق والجداول والرسوم البيانية الكاملة "
        "والنهائية لكل الأقسام والفروع في جميع المدن.docx");
    const QString markup = QStringLiteral("R&D <b>notes</b> &amp; \"quotes\"");
    ConnectedMirrorFixture f(NotConnected());
    for (const QString& title : {long_title, arabic, markup})
      f.X().MakeWindow(x11rig::WindowSpec::Filled(title.toStdString(), 300, 300, 200, 150, 0x40a040));
    f.X().Sync();
    Window w(f);
    w.window.resize(960, 720);
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(Pump([&] { return w.Row(long_title) >= 0 && w.Row(arabic) >= 0 && w.Row(markup) >= 0; }, 60s));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QListWidget* list = w.List();
    const QFontMetrics metrics(list->font());
    for (const QString& title : {long_title, arabic, markup, QStringLiteral("B")}) {
      SCOPED_TRACE(title.toStdString());
      const QListWidgetItem* row = list->item(w.Row(title));
      EXPECT_EQ(testsupport::ShownToolTip(row->toolTip()), title);
      EXPECT_LE(list->visualItemRect(row).right(), list->viewport()->width());
    }
    // The long ones are wider than the list: cut, not scrolled to.
    EXPECT_GT(metrics.horizontalAdvance(long_title), list->viewport()->width());
    EXPECT_GT(metrics.horizontalAdvance(arabic), list->viewport()->width());
    EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(testsupport::CutControlTexts(list), QStringList());
    // The first and last columns a row's text inks.
    auto ink = [&](const QString& title) {
      const QImage drawn = list->viewport()->grab(list->visualItemRect(list->item(w.Row(title)))).toImage();
      return testsupport::InkColumns(drawn, drawn.pixelColor(drawn.width() - 2, drawn.height() / 2));
    };
    // The long title as the view elides it: up to the row's end, within its
    // margin, not cut at the list's edge.
    const int row_width = list->visualItemRect(list->item(w.Row(long_title))).width();
    const auto [first, last] = ink(long_title);
    EXPECT_LT(last, row_width - 2);
    EXPECT_GT(last, row_width - 2 * first - metrics.horizontalAdvance(QStringLiteral("W…")));
    // The markup title drawn as its characters: as wide as they are, not as a
    // bold "notes" or with "&" taken for a mnemonic.
    const auto [markup_first, markup_last] = ink(markup);
    EXPECT_NEAR(markup_last - markup_first + 1, metrics.horizontalAdvance(markup), 3);
    testsupport::SaveScreenshot(&w.window, "main_window", "mirror_page_long_titles");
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

// The Account and More buttons in global coordinates.
QRect GlobalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The mini-mode edge button while sharing, placed as the bar places it (top
// edge, centred on the bar's default place), against the main window's
// corner buttons: it keeps its place while the window is elsewhere and moves
// beside them when shown over them, when the window moves under it, hovered,
// and when dragged onto them.
TEST(MirrorPage, EdgeButtonNeverCoversAccountAndMore) {
  InMirrorApp([] {
    ConnectedMirrorFixture f(NotConnected());
    Window w(f);
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(Pump([&] { return w.List()->count() > 0; }, 60s));
    QTest::mouseClick(w.MirrorButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'r'));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));

    ExpendToolsbarButton button;
    // As start-up wires them.
    QObject::connect(&w.window, &MainWindow::CornerRectChanged, &button, &ExpendToolsbarButton::SetKeepClear);
    QPushButton* account = Child<QPushButton>(w.window, "user_btn");
    QPushButton* more = Child<QPushButton>(w.window, "more_btn");
    ASSERT_TRUE(account && more);
    const int centre = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    auto place = [&] { button.SetAnchorPos(MovableWidget::kTop, QPoint(centre, 0)); };
    place();
    const QRect home = button.geometry();
    auto settle = [&] { return QTest::qWaitFor([&] { return button.pos().y() == home.y() + 10; }, 10000); };
    auto corner = [&] { return GlobalRect(account).united(GlobalRect(more)); };
    auto clear = [&] {
      const QRect b = button.geometry();
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      EXPECT_FALSE(b.intersects(GlobalRect(account))) << b.x() << " " << GlobalRect(account).x();
      EXPECT_FALSE(b.intersects(GlobalRect(more))) << b.x() << " " << GlobalRect(more).x();
      EXPECT_TRUE(screen.contains(b));
      // Beside them, not far away, still at the top edge.
      EXPECT_LE(std::abs(b.center().x() - corner().center().x()), corner().width() / 2 + b.width() + 20);
      EXPECT_EQ(b.y(), home.y() + 10);
    };
    // The window (its frame at the top edge) with its corner buttons right under the button's place.
    const QRect local = corner().translated(-w.window.pos());
    const QPoint under(centre - local.center().x(), 0);
    auto move_window = [&](QPoint to) {
      w.window.move(to);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.pos() == to; }, 10000));
      QCoreApplication::processEvents();
    };

    // Elsewhere: the default place.
    move_window(QPoint(0, 300));
    button.StartShowAni(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    ASSERT_TRUE(settle());
    EXPECT_EQ(button.geometry(), home.translated(0, 10));

    // The window moves under the shown button.
    move_window(under);
    ASSERT_TRUE(corner().intersects(home.translated(0, 10))) << "the corner is under the button's place";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button.geometry().intersects(corner()); }, 10000));
    clear();
    // Hovered, it grows beside them.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    bool covered = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          covered = covered || button.geometry().intersects(corner());
          return button.size() == QSize(101, 24);
        },
        10000));
    EXPECT_FALSE(covered);
    clear();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.width() == home.width(); }, 10000));

    // Shown again over them, as the bar shows it after a hide.
    button.StartHidenAni(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button.isVisible(); }, 10000));
    place();
    ASSERT_EQ(button.geometry(), home);
    button.StartShowAni(true);
    covered = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          covered = covered || button.geometry().intersects(corner());
          return button.pos().y() == home.y() + 10;
        },
        10000));
    EXPECT_FALSE(covered) << "while sliding in";
    clear();

    // Dragged onto them, it stays beside them.
    const QPoint grab(button.width() / 2, button.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, grab, button.mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    const QPoint onto = corner().center();
    QMouseEvent drag(QEvent::MouseMove, button.mapFromGlobal(onto), onto, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &drag);
    clear();
    QMouseEvent release(QEvent::MouseButtonRelease, button.mapFromGlobal(onto), onto, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    clear();

    // The window moves away: the button stays where it was put.
    const QRect kept = button.geometry();
    move_window(QPoint(0, 300));
    EXPECT_EQ(button.geometry(), kept);
  });
}

}  // namespace
