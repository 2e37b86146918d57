// Texts from outside (a receiver's file, device and network names, names of
// files on disk and in the history file, a receiver's screen names) show
// their characters, markup included, in every widget that shows them; so
// does the user's name.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "component/adjust_height_label.h"
#include "file_share/history_test_support.h"
#include "interrupt_dialog/connect_dialog.h"
#include "main_window/connected_page/pages/byod/byod_page.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "main_window/connected_page/pages/file_share/history_list/history_list.h"
#include "main_window/connected_page/pages/statistics_page/statistics_page.h"
#include "min_mode/tooltips/choose_screen_item.h"
#include "testsupport/env_guard.h"
#include "testsupport/widget_support.h"

// The receiver's name as the BYOD page takes it when a connection comes up.
class MainWindowTestPeer {
 public:
  static void ShowReceiverName(ByodPage& page, const QString& name) {
    page.device_name_ = name;
    page.HandleStep1Text();
  }
};

namespace historytest {
namespace {

// Names as a receiver or a file system may give them: tags Qt knows, an
// escaped tag, an entity, a run of blanks. None holds a "/", so each is a
// whole file name.
const char* const kNames[] = {
    "<b>bold<i>.pdf", "<img src=x>.png", "<font color=red>red.txt", "&lt;i&gt;.doc", "a&amp;b.txt", "<h1>big  two.ppt",
};

class OutsideTextTest : public HistoryCase {
 public:
  // For the table's steps, which take the fixture as an argument.
  using HistoryCase::Files;
  using HistoryCase::HistoryFile;
  using HistoryCase::MakeFile;

  // The list on screen, wide enough that no short name is elided.
  HistoryList& List() {
    if (!list_) {
      list_ = std::make_unique<HistoryList>();
      list_->SetSaveDir(Files());
      list_->resize(902, 669);
      list_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(list_.get(), kWait));
      Drain(list_.get());
    }
    return *list_;
  }
  // The row showing that name, once the list's steps ran.
  HistoryItem* RowNamed(const QString& name) {
    Drain(&List());
    auto* rows = List().findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; rows && i < rows->count(); ++i) {
      auto* row = qobject_cast<HistoryItem*>(rows->itemWidget(rows->item(i)));
      if (row && row->GetNmae() == name) return row;
    }
    return nullptr;
  }
  // The row's name label once its elision has settled on the full name (one
  // run in a left-to-right line).
  static QLabel* NameLabel(HistoryItem* row, const QString& name) {
    if (!row) return nullptr;
    auto* label = row->findChild<QLabel*>(QStringLiteral("name_"));
    const QString whole = QString(QChar(0x200E)) + QChar(0x2068) + name + QChar(0x2069);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == whole; }, kWait)) << label->text().toStdString();
    return label;
  }
  QString Shown(HistoryItem* row, const QString& name) {
    QLabel* label = NameLabel(row, name);
    return label ? testsupport::ShownText(label) : QStringLiteral("(no row)");
  }

  std::unique_ptr<HistoryList> list_;
  std::unique_ptr<QWidget> window_;
};

// Each row: the widget, how the outside text gets into it, and what it then
// shows; the shown characters must hold the name as it came.
TEST_F(OutsideTextTest, WidgetsShowOutsideNamesAsText) {
  using Show = std::function<QString(OutsideTextTest&, const QString&)>;
  struct Row {
    const char* widget;
    const char* way;
    Show show;
  };
  const Row rows[] = {
      {"history row name", "HistoryItem::SetName",
       [](OutsideTextTest& t, const QString& name) {
         auto* row = new HistoryItem(t.Files());
         t.window_.reset(row);
         row->resize(800, 56);
         row->show();
         row->SetName(name);
         return t.Shown(row, name);
       }},
      {"history row tooltip", "HistoryItem::SetName",
       [](OutsideTextTest& t, const QString& name) {
         auto* row = new HistoryItem(t.Files());
         t.window_.reset(row);
         row->SetName(name);
         return testsupport::ShownToolTip(row->findChild<QLabel*>(QStringLiteral("name_"))->toolTip());
       }},
      {"pending receive row", "a receiver's offer (HistoryList::PushReceiveItem)",
       [](OutsideTextTest& t, const QString& name) {
         t.List().PushReceiveItem({{name.toStdString(), 2048}});
         return t.Shown(t.RowNamed(name), name);
       }},
      {"pending receive row tooltip", "a receiver's offer (HistoryList::PushReceiveItem)",
       [](OutsideTextTest& t, const QString& name) {
         t.List().PushReceiveItem({{name.toStdString(), 2048}});
         HistoryItem* row = t.RowNamed(name);
         return row ? testsupport::ShownToolTip(row->findChild<QLabel*>(QStringLiteral("name_"))->toolTip())
                    : QStringLiteral("(no row)");
       }},
      {"received row", "the saved file of a completed offer (HistoryList::Complate)",
       [](OutsideTextTest& t, const QString& name) {
         const std::string offered = "offered.bin";
         t.List().PushReceiveItem({{offered, 16}});
         Drain(&t.List());
         t.List().Complate(offered, t.MakeFile(name).toStdString());
         return t.Shown(t.RowNamed(name), name);
       }},
      {"pending send row", "a dropped file on disk (HistoryList::PushSendItems)",
       [](OutsideTextTest& t, const QString& name) {
         t.List().PushSendItems({t.MakeFile(name).toStdString()});
         return t.Shown(t.RowNamed(name), name);
       }},
      {"finished row", "a record of the history file (HistoryList::ReInitUI)",
       [](OutsideTextTest& t, const QString& name) {
         const QJsonObject record{{"path", t.MakeFile(name)}, {"time", QDateTime::currentSecsSinceEpoch()}};
         if (!WriteAll(t.HistoryFile(), QJsonDocument(QJsonArray{record}).toJson())) return QStringLiteral("(no file)");
         t.List().ReInitUI();
         return t.Shown(t.RowNamed(name), name);
       }},
      {"connect dialog", "the receiver's name (ConnectDialog::ShowConnecting)",
       [](OutsideTextTest& t, const QString& name) {
         auto* dialog = new ConnectDialog;
         t.window_.reset(dialog);
         dialog->ShowConnecting(name, QString());
         return dialog->findChild<AdjustHeightLabel*>(QStringLiteral("description"))->toPlainText();
       }},
      {"connect dialog Wi-Fi line", "the receiver's network name (ConnectDialog::ShowConnecting)",
       [](OutsideTextTest& t, const QString& name) {
         auto* dialog = new ConnectDialog;
         t.window_.reset(dialog);
         dialog->ShowConnecting(QStringLiteral("room"), name);
         return dialog->findChild<AdjustHeightLabel*>(QStringLiteral("description"))->toPlainText();
       }},
      {"screen tile", "a receiver's screen name (ChooseScreenItem::SetName)",
       [](OutsideTextTest& t, const QString& name) {
         auto* tile = new ChooseScreenItem;
         t.window_.reset(tile);
         tile->SetName(name);
         // A name wider than the tile shows whole in the tool tip.
         auto* label = tile->findChild<QLabel*>(QStringLiteral("screen_name"));
         if (label->text().endsWith(QChar(0x2026))) return testsupport::ShownToolTip(label->toolTip());
         return testsupport::ShownText(label);
       }},
      {"screen tile tooltip", "a long receiver's screen name (ChooseScreenItem::SetName)",
       [](OutsideTextTest& t, const QString& name) {
         auto* tile = new ChooseScreenItem;
         t.window_.reset(tile);
         // Wider than the tile: elided, whole in the tool tip.
         tile->SetName(name + QString(20, QLatin1Char('W')));
         auto* label = tile->findChild<QLabel*>(QStringLiteral("screen_name"));
         if (!label->text().endsWith(QChar(0x2026))) return QStringLiteral("(not elided) ") + label->text();
         return testsupport::ShownToolTip(label->toolTip());
       }},
      {"BYOD step-1 title tooltip", "the receiver's name, elided in the title (ByodPage)",
       [](OutsideTextTest& t, const QString& name) {
         auto* page = new ByodPage;
         t.window_.reset(page);
         // Long enough that the title elides and the tool tip holds the whole text.
         MainWindowTestPeer::ShowReceiverName(*page, name + QString(80, QLatin1Char('W')));
         auto* title = page->findChild<QLabel*>(QStringLiteral("step1_title"));
         if (title->toolTip().isEmpty()) return QStringLiteral("(no tooltip)");
         return testsupport::ShownToolTip(title->toolTip());
       }},
      {"statistics user name", "the user's name from the environment (StatisticsPage)",
       [](OutsideTextTest& t, const QString& name) {
         const testsupport::EnvGuard user("USER", name.toStdString());
         auto* page = new StatisticsPage;
         t.window_.reset(page);
         return testsupport::ShownText(page->findChild<QLabel*>(QStringLiteral("pc_name")));
       }},
  };
  for (const Row& row : rows) {
    for (const char* raw : kNames) {
      const QString name = QString::fromUtf8(raw);
      SCOPED_TRACE(std::string(row.widget) + " via " + row.way + ": " + raw);
      const QString shown = row.show(*this, name);
      EXPECT_TRUE(shown.contains(name)) << "shows " << shown.toStdString();
      window_.reset();
    }
  }
}

}  // namespace
}  // namespace historytest
