// One history row: the name with its extension kept visible, the loading
// state and its clicks, the reveal button's tooltip under real pointer moves,
// and revealing the file through a file manager on a session bus of the
// test's own, or xdg-open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "component/gif_player.h"
#include "component/tooltips/tooltips.h"
#include "file_share/history_test_support.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "platform/command/command_runner.h"
#include "platform/pointer_events.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testsupport::WorkAreaXvfb);

namespace historytest {

// The desktop's file manager on the test's session bus: records each call.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  int calls = 0;
  QStringList uris;
  QString startup_id;

 public slots:
  void ShowItems(const QStringList& items, const QString& startup) {
    ++calls;
    uris = items;
    startup_id = startup;
  }
};

// Stands in for Qt's opener of addresses: records each "file" address.
class FileUrlRecorder : public QObject {
  Q_OBJECT

 public:
  FileUrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~FileUrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

// A row inside a plain frameless window at a fixed place on the screen.
struct RowWindow {
  QWidget window;
  HistoryItem* row;

  explicit RowWindow(const QString& folder, int width = 600) {
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    row = new HistoryItem(folder, &window);
    layout->addWidget(row);
    window.setGeometry(200, 300, width, 56);
  }
  bool Show() {
    window.show();
    return QTest::qWaitForWindowExposed(&window, kWait);
  }
  QLabel* Name() { return row->findChild<QLabel*>("name_"); }
  // The name as the label shows it, once checked to be one run in a line of
  // the interface's direction (left to right here).
  QString Shown() {
    const QString text = Name()->text();
    const QString start = QString(QChar(0x200E)) + QChar(0x2068);
    if (!text.startsWith(start) || !text.endsWith(QChar(0x2069))) return "(not one run) " + text;
    return text.mid(2).chopped(1);
  }
  template <typename T>
  T* Child(const char* name) {
    return row->findChild<T*>(QString::fromLatin1(name));
  }
};

// The row is at least this wide around the name label.
int NameWidthFor(RowWindow& w, int row_width) {
  w.window.resize(row_width, 56);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.row->width() == row_width; }, kWait));
  return w.Name()->width();
}

QFontMetrics NameMetrics(RowWindow& w) {
  QFont font = w.Name()->font();
  font.setPixelSize(14);
  return QFontMetrics(font);
}

TEST(HistoryItemTest, FormAndIdleState) {
  HistoryItem row(QStringLiteral("/tmp"));
  EXPECT_EQ(row.objectName(), "HistoryItem");
  EXPECT_EQ(row.minimumHeight(), 56);
  EXPECT_EQ(row.maximumHeight(), 56);
  EXPECT_EQ(row.focusPolicy(), Qt::NoFocus);
  auto* del = row.findChild<QPushButton*>("del_");
  auto* open = row.findChild<QPushButton*>("open_");
  auto* cancel = row.findChild<GifPlayer*>("cancel");
  ASSERT_TRUE(del && open && cancel);
  EXPECT_EQ(open->size(), QSize(24, 24));
  EXPECT_EQ(del->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(del->isHidden());
  EXPECT_TRUE(cancel->isHidden());
  EXPECT_EQ(testsupport::StyleValue(row.styleSheet(), "QPushButton#open_", "border-image"),
            "url(\":/image/folder_nor@2x.png\")");
  EXPECT_EQ(testsupport::StyleValue(row.styleSheet(), "QPushButton#del_:pressed", "border-image"),
            "url(\":/image/del_press@2x.png\")");
  row.SetSize(3145728);
  EXPECT_EQ(row.GetSize(), 3145728);
  row.SetSizeText("0 B/3 MB");
  EXPECT_EQ(row.findChild<QLabel*>("size_")->text(), "0 B/3 MB");
  // Every frame of both spinner sequences is a picture of the program.
  for (int i = 0; i < 24; ++i) {
    for (const char* kind : {"nor", "hover"}) {
      EXPECT_FALSE(QPixmap(QStringLiteral(":/image/fileshare_cancel/file_cancel_%1_%2.png").arg(kind).arg(i)).isNull())
          << kind << i;
    }
  }
}

struct NameCase {
  const char* name;
  int row_width;
  enum Expect { kWhole, kKeepsExtension, kPlainElided } expect;
  const char* extension;
};

TEST(HistoryItemTest, NameKeepsExtensionVisible) {
  const NameCase cases[] = {
      {"report.final.pdf", 700, NameCase::kWhole, ""},
      {"report.final.quarterly.summary.for.the.board.pdf", 430, NameCase::kKeepsExtension, "pdf"},
      {"archive.tar.tar.tar.tar.tar.tar.tar.gz", 430, NameCase::kKeepsExtension, "gz"},
      {"README_OF_A_VERY_LONG_PROJECT_NAME_WITHOUT_DOT", 430, NameCase::kPlainElided, ""},
      {".profile_with_a_long_hidden_name_for_testing", 430, NameCase::kPlainElided, ""},
      {"notes_with_a_long_name_ending_in_a_dot.", 430, NameCase::kPlainElided, ""},
      // Narrower than the extension itself.
      {"a.extensionmuchlongerthanthelabel", 380, NameCase::kPlainElided, ""},
  };
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    const int width = NameWidthFor(w, c.row_width);
    ASSERT_GT(width, 0);
    w.row->SetName(name);
    const QFontMetrics metrics = NameMetrics(w);
    const QString shown = w.Shown();
    EXPECT_EQ(w.row->GetNmae(), name);
    EXPECT_EQ(w.Name()->toolTip(), name);
    EXPECT_EQ(w.Name()->font().pixelSize(), 14);
    switch (c.expect) {
      case NameCase::kWhole:
        EXPECT_EQ(shown, name);
        break;
      case NameCase::kKeepsExtension:
        ASSERT_GT(metrics.horizontalAdvance(name), width) << "the case must not fit";
        EXPECT_TRUE(shown.endsWith(QString::fromLatin1(c.extension))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(name.left(2))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        break;
      case NameCase::kPlainElided:
        ASSERT_GT(metrics.horizontalAdvance(name), width) << "the case must not fit";
        EXPECT_EQ(shown, metrics.elidedText(name, Qt::ElideRight, width));
        break;
    }
  }

  // A wider row shows the whole name again; a narrower one elides it, keeping "pdf".
  const QString name = QStringLiteral("report.final.quarterly.pdf");
  NameWidthFor(w, 900);
  w.row->SetName(name);
  EXPECT_EQ(w.Shown(), name);
  const int narrow = NameWidthFor(w, 400);
  ASSERT_LT(narrow, NameMetrics(w).horizontalAdvance(name));
  EXPECT_TRUE(w.Shown().endsWith("pdf")) << w.Shown().toStdString();
  EXPECT_TRUE(w.Shown().contains(QChar(0x2026)));
  NameWidthFor(w, 900);
  EXPECT_EQ(w.Shown(), name);

  w.row->SetName("report.final.pdf");
  testsupport::SaveScreenshot(w.row, "file_history", "row_idle");
}

// A right-to-left name is one run that starts beside the icon, its extension
// kept with it, as the offer banner shows it; a long one still elides.
TEST(HistoryItemTest, RightToLeftNamesStartBesideTheIcon) {
  const char* const names[] = {
      "דוח שנתי.docx",
      "تقرير الربع الأول.pdf",
      "تقرير الربع الأول للمجلس مع جميع الملاحق والجداول والرسوم البيانية الكاملة والنهائية.pdf",
      "report.pdf",
  };
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  const int width = NameWidthFor(w, 600);
  for (const char* raw : names) {
    const QString name = QString::fromUtf8(raw);
    SCOPED_TRACE(raw);
    w.row->SetName(name);
    const QString shown = w.Shown();
    EXPECT_EQ(w.Name()->toolTip(), name);
    if (NameMetrics(w).horizontalAdvance(name) <= width) {
      EXPECT_EQ(shown, name);
    } else {
      EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
      EXPECT_TRUE(shown.endsWith("pdf")) << shown.toStdString();
    }
    // The drawn name: its ink starts at the label's left edge, next to the
    // icon, and ends well before the label's right edge unless elided.
    QApplication::processEvents();
    const QImage drawn = w.Name()->grab().toImage();
    const auto [first, last] = testsupport::InkColumns(drawn, drawn.pixelColor(drawn.width() - 1, 0));
    ASSERT_GE(first, 0);
    EXPECT_LE(first, 3);
    EXPECT_LE(last - first, NameMetrics(w).horizontalAdvance(shown) + 2);
  }
  w.row->SetName(QString::fromUtf8(names[1]));
  QApplication::processEvents();
  testsupport::SaveScreenshot(w.row, "file_history", "row_right_to_left");
}

TEST(HistoryItemTest, LoadingStateAndDeleteClicks) {
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  auto* del = w.Child<QPushButton>("del_");
  auto* cancel = w.Child<GifPlayer>("cancel");
  QSignalSpy spy(w.row, &HistoryItem::DeleteClicked);

  w.row->SetLoading(true);
  EXPECT_FALSE(del->isVisible());
  EXPECT_TRUE(cancel->isVisible());
  testsupport::SaveScreenshot(w.row, "file_history", "row_loading");

  const QPoint centre = cancel->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &press);
  EXPECT_EQ(spy.count(), 1);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &release);
  EXPECT_EQ(spy.count(), 1) << "a release emits nothing";
  QMouseEvent dbl(QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &dbl);
  EXPECT_EQ(spy.count(), 2);

  w.row->SetLoading(false);
  EXPECT_TRUE(del->isVisible());
  EXPECT_FALSE(cancel->isVisible());
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(spy.count(), 3);
}

TEST(HistoryItemTest, TooltipFollowsRealPointer) {
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  auto* open = w.Child<QPushButton>("open_");
  auto* tip = w.row->findChild<Tooltips*>();
  ASSERT_TRUE(tip);
  bool has_text = false;
  for (auto* label : tip->findChildren<QLabel*>()) has_text = has_text || label->text() == "View in local file";
  EXPECT_TRUE(has_text);
  EXPECT_EQ(tip->height(), 45);

  auto pointer = platform::CreateXTestPointerEvents();
  ASSERT_TRUE(pointer);
  const auto move = [&](QPoint p) { pointer->Move({double(p.x()), double(p.y())}); };
  const QPoint on_button = open->mapToGlobal(open->rect().center());
  const QPoint away = w.window.geometry().bottomRight() + QPoint(100, 100);

  move(away);
  move(on_button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kWait));
  const QPoint expected = open->mapToGlobal(QPoint((open->width() - tip->width()) / 2, -tip->height() - 2));
  EXPECT_EQ(tip->pos(), expected);
  EXPECT_EQ(tip->geometry().bottom() + 1 + 2, open->mapToGlobal(QPoint(0, 0)).y()) << "2 px above the button";

  // Off the button.
  move(away);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, kWait));

  // A wheel turn over the button.
  move(on_button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kWait));
  pointer->ScrollPixels(-120);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, kWait));

  // Onto the tooltip itself. Back onto another pixel of the button: Qt drops
  // a move to the pixel it last saw, and when it reads the leave and the
  // enter together it leaves the button's enter to that move.
  move(away);
  move(on_button + QPoint(2, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kWait));
  move(tip->geometry().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, kWait));
}

class RevealTest : public HistoryCase {
 protected:
  std::shared_ptr<platform::RecordingCommandRunner> runner_ = std::make_shared<platform::RecordingCommandRunner>();
  platform::ScopedCommandRunner scoped_{runner_};
  FileUrlRecorder urls_;
};

// A session bus of the test's own (dbus-daemon under a configuration written
// here, without service activation) as DBUS_SESSION_BUS_ADDRESS, optionally
// with the fake file manager on it; a fake xdg-open first on PATH that writes
// its arguments to a file; real processes for the program's steps.
// The log's lines since the mark, for failure messages.
std::string Lines(const LogMark& mark) {
  std::string out;
  for (const std::string& line : mark.Since("")) out += line + "\n";
  return out;
}

class DesktopForReveal {
 public:
  explicit DesktopForReveal(bool with_file_manager) {
    const std::string bin = dir_.path() + "/bin";
    std::filesystem::create_directories(bin);
    const std::string opener = bin + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << XdgOpenLog() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* old_path = std::getenv("PATH");
    path_ = std::make_unique<testsupport::EnvGuard>("PATH", bin + ":" + (old_path ? old_path : "/usr/bin:/bin"));
    const std::string socket = dir_.path() + "/bus";
    address_ = "unix:path=" + socket;
    const std::string config = dir_.path() + "/session.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>"
                          << address_
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
    daemon_ = testsupport::ChildProcess::Spawn({"dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"});
    started_ = QTest::qWaitFor([&] { return std::filesystem::exists(socket); }, kWait);
    bus_env_ = std::make_unique<testsupport::EnvGuard>("DBUS_SESSION_BUS_ADDRESS", address_);
    if (!started_ || !with_file_manager) return;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address_), kConnection);
    started_ = bus.isConnected() &&
               bus.registerObject(kFileManagerPath, &file_manager_,
                                  QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
  }
  ~DesktopForReveal() {
    // Let go of here: the bus connection ends on its own thread, where it
    // would unregister the file manager and drop its watch on the file
    // manager's end, which may be after the file manager is gone.
    QDBusConnection(kConnection).unregisterObject(kFileManagerPath);
    QObject::disconnect(&file_manager_, &QObject::destroyed, nullptr, nullptr);
    QDBusConnection::disconnectFromBus(kConnection);
    daemon_.reset();
  }

  bool started() const { return started_; }
  const FakeFileManager& file_manager() const { return file_manager_; }
  std::string XdgOpenLog() const { return dir_.path() + "/xdg-open.txt"; }
  // What the fake xdg-open was given, one argument a line; empty until it ran.
  std::string XdgOpenArguments() const {
    std::ifstream in(XdgOpenLog());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  static inline const QString kConnection = QStringLiteral("reveal-test-file-manager");
  static inline const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
  testsupport::TempDir dir_{"reveal-desktop"};
  std::string address_;
  std::unique_ptr<testsupport::ChildProcess> daemon_;
  std::unique_ptr<testsupport::EnvGuard> path_;
  std::unique_ptr<testsupport::EnvGuard> bus_env_;
  FakeFileManager file_manager_;
  bool started_ = false;
};

TEST_F(RevealTest, TheFileManagerOnTheSessionBusShowsTheFile) {
  DesktopForReveal desktop(true);
  ASSERT_TRUE(desktop.started());
  platform::ScopedCommandRunner spawn(std::make_shared<platform::SpawnCommandRunner>());
  const QString path = MakeFile("report.pdf");
  RowWindow w(Files());
  w.row->SetName("report.pdf");
  ASSERT_TRUE(w.Show());
  LogMark mark;
  QTest::mouseClick(w.Child<QPushButton>("open_"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.file_manager().calls == 1; }, kWait)) << Lines(mark);
  ASSERT_EQ(desktop.file_manager().uris.size(), 1);
  EXPECT_EQ(QUrl(desktop.file_manager().uris[0]).toLocalFile(), path);
  EXPECT_TRUE(desktop.file_manager().startup_id.isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("file manager shows " + path.toStdString()) == 1; }, kWait));
  EXPECT_EQ(desktop.XdgOpenArguments(), "") << "the folder was opened as well";
  EXPECT_TRUE(runner_->Steps().empty());
  EXPECT_TRUE(urls_.urls.isEmpty());
  EXPECT_EQ(EventCount(mark, "open_directory"), 1u);
}

// The other side chooses the name: it reaches the file manager as one whole
// address, whatever it holds.
TEST_F(RevealTest, NamesWithCommasQuotesAndOtherScriptsArriveWhole) {
  DesktopForReveal desktop(true);
  ASSERT_TRUE(desktop.started());
  platform::ScopedCommandRunner spawn(std::make_shared<platform::SpawnCommandRunner>());
  const QString names[] = {QStringLiteral("a,b.pdf"), QStringLiteral("q\"uote's $(x) `y`.pdf"),
                           QString::fromUtf8("\xC3\xBC \xE6\x96\x87\xE4\xBB\xB6 100%.pdf"),
                           QStringLiteral("string:x.pdf")};
  int calls = 0;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString path = MakeFile(name);
    HistoryItem row(Files());
    row.SetName(name);
    row.OpenFolder();
    ++calls;
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.file_manager().calls == calls; }, kWait));
    ASSERT_EQ(desktop.file_manager().uris.size(), 1);
    EXPECT_EQ(QUrl(desktop.file_manager().uris[0]).toLocalFile(), path);
  }
  EXPECT_EQ(desktop.XdgOpenArguments(), "");
}

TEST_F(RevealTest, WithoutAFileManagerTheFolderOpensWithXdgOpen) {
  struct Case {
    const char* name;
    bool bus;
  };
  for (const Case& c : {Case{"a bus without a file manager", true}, Case{"no session bus", false}}) {
    SCOPED_TRACE(c.name);
    DesktopForReveal desktop(false);
    ASSERT_TRUE(desktop.started());
    std::unique_ptr<testsupport::EnvGuard> no_bus;
    if (!c.bus) no_bus = std::make_unique<testsupport::EnvGuard>("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    platform::ScopedCommandRunner spawn(std::make_shared<platform::SpawnCommandRunner>());
    const QString path = MakeFile(QStringLiteral("slides, final.pdf"));
    HistoryItem row(Files());
    row.SetName(QStringLiteral("slides, final.pdf"));
    LogMark mark;
    row.OpenFolder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("folder opened: " + Files().toStdString()) == 1; }, kWait))
        << Lines(mark);
    EXPECT_EQ(desktop.XdgOpenArguments(), Files().toStdString() + "\n");
    EXPECT_EQ(desktop.file_manager().calls, 0);
    EXPECT_TRUE(urls_.urls.isEmpty());
  }
}

TEST_F(RevealTest, MovedFileOpensItsFolder) {
  HistoryItem row(Files());
  row.SetName("gone.pdf");
  LogMark mark;
  row.OpenFolder();
  EXPECT_TRUE(runner_->Steps().empty());
  ASSERT_EQ(urls_.urls.size(), 1);
  EXPECT_EQ(urls_.urls[0], QUrl::fromLocalFile(Files()));
  EXPECT_EQ(EventCount(mark, "open_directory"), 1u);
}

TEST_F(RevealTest, EmptyFolderOnlyLogs) {
  HistoryItem row(QString{});
  row.SetName("report.pdf");
  LogMark mark;
  row.OpenFolder();
  EXPECT_EQ(mark.Count("open folder , fail, url not valid"), 1u);
  EXPECT_TRUE(runner_->Steps().empty());
  EXPECT_TRUE(urls_.urls.isEmpty());
  EXPECT_EQ(EventCount(mark, "open_directory"), 0u);
}

}  // namespace
}  // namespace historytest

#include "history_item_test.moc"
