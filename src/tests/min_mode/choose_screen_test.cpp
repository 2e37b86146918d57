// The screen-choice card: its entries follow the mirroring model's screen
// lists, its arrows page through them, a pick goes to the receiver's event
// end, and screen names always show as plain text.
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <nlohmann/json.hpp>

#include "component/button/image_push_button.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "min_mode/tooltips/choose_screen_item.h"
#include "min_mode/tooltips/choose_screen_tooltip.h"
#include "min_mode_test_support.h"
#include "receiver/mirror_video_service_end.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"

namespace {

using namespace minmode_test;

MirrorData* Mirror() { return DataCenter::GetMirrorData(); }

ChooseScreenItem* Left(ChooseScreenTooltip& card) { return card.findChild<ChooseScreenItem*>("screen1"); }
ChooseScreenItem* Right(ChooseScreenTooltip& card) { return card.findChild<ChooseScreenItem*>("screen2"); }
QPushButton* Button(ChooseScreenTooltip& card, const char* name) { return card.findChild<QPushButton*>(name); }

// What the card shows: "A*" a selected entry, "-" a hidden one, then the
// arrows shown ("<", ">").
std::string Shown(ChooseScreenTooltip& card) {
  std::string out;
  for (ChooseScreenItem* item : {Left(card), Right(card)}) {
    const Entry e = Read(item);
    out += e.shown ? e.name.toStdString() + (e.selected ? "*" : "") : std::string("-");
    out += " ";
  }
  out += Button(card, "pre_btn")->isHidden() ? "" : "<";
  out += Button(card, "next_btn")->isHidden() ? "" : ">";
  return out;
}

// Screen lists start from a state of their own: the card shows P and Q.
void Prime(ChooseScreenTooltip& card) {
  Mirror()->OnNotifyReceiverScreenInfo({}, "", "");
  Mirror()->OnNotifyReceiverScreenInfo({"P", "Q"}, "", "P");
  ASSERT_EQ(Shown(card), "P* Q ");
}

TEST(ChooseScreenTooltipTest, Form) {
  ChooseScreenTooltip card;
  EXPECT_EQ(card.objectName(), "ChooseScreenTooltip");
  EXPECT_EQ(card.priority, 0);
  EXPECT_EQ(card.minimumSize(), QSize(424, 0));
  EXPECT_EQ(card.maximumSize(), QSize(424, 256));
  EXPECT_STREQ(card.metaObject()->className(), "ChooseScreenTooltip");
  EXPECT_STREQ(card.metaObject()->superClass()->className(), "PriorityTooltipWidget");
  auto* label = card.findChild<QLabel*>("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Switch screen");
  for (const char* name : {"pre_btn", "next_btn"}) {
    QPushButton* b = Button(card, name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->size(), QSize(24, 24)) << name;
    EXPECT_TRUE(b->isFlat()) << name;
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << name;
  }
  EXPECT_EQ(testsupport::StyleValue(card.styleSheet(), "QPushButton#next_btn", "border-image"),
            "url(\":/image/next_btn.png\")");
  EXPECT_EQ(testsupport::StyleValue(card.styleSheet(), "QPushButton#pre_btn", "border-image"),
            "url(\":/image/pre_btn.png\")");
  auto* disconnect = card.findChild<ImagePushButton*>("disconnect_btn");
  ASSERT_NE(disconnect, nullptr);
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  // 382 x 30 through the button's style; its 1-pixel padding adds to the width.
  for (const char* property : {"min-width", "max-width"})
    EXPECT_EQ(testsupport::StyleValue(disconnect->styleSheet(), "QPushButton", property), "382px") << property;
  for (const char* property : {"min-height", "max-height"})
    EXPECT_EQ(testsupport::StyleValue(disconnect->styleSheet(), "QPushButton", property), "30px") << property;
  EXPECT_EQ(disconnect->size(), QSize(384, 30));
  EXPECT_EQ(testsupport::StyleValue(disconnect->styleSheet(), "QPushButton", "background-color"),
            "rgba(239,15,107,255)");
  const auto text = disconnect->findChildren<QLabel*>();
  bool found = false;
  for (QLabel* l : text) found = found || l->text() == "Disconnect";
  EXPECT_TRUE(found);
  QSignalSpy disconnects(&card, &ChooseScreenTooltip::DisconnectBtnClicked);
  disconnect->click();
  EXPECT_EQ(disconnects.count(), 1);
}

// The meta-objects other parts reach the card and its entries through.
TEST(ChooseScreenTooltipTest, MetaObjects) {
  EXPECT_EQ(OwnMethods(PriorityTooltipWidget::staticMetaObject), std::vector<std::string>{"signal priorityChange()"});
  EXPECT_EQ(OwnMethods(ChooseScreenTooltip::staticMetaObject),
            (std::vector<std::string>{"signal DisconnectBtnClicked()", "signal ScreenListChanged()",
                                      "signal ScreenItemClicked()"}));
  EXPECT_STREQ(ChooseScreenItem::staticMetaObject.superClass()->className(), "QWidget");
  EXPECT_EQ(OwnMethods(ChooseScreenItem::staticMetaObject), std::vector<std::string>{"signal Clicked()"});
  for (const QMetaObject* meta : {&ChooseScreenTooltip::staticMetaObject, &ChooseScreenItem::staticMetaObject}) {
    EXPECT_EQ(meta->propertyCount(), meta->superClass()->propertyCount()) << meta->className();
    EXPECT_EQ(meta->enumeratorCount(), meta->superClass()->enumeratorCount()) << meta->className();
    EXPECT_EQ(meta->classInfoCount(), 0) << meta->className();
  }
}

struct ListCase {
  QStringList names;
  QString current;
  std::string shown;  // see Shown(); "=" the primed entries unchanged
  int list_changed;
  const char* log;
};

TEST(ChooseScreenTooltipTest, EntriesFollowTheScreenLists) {
  const ListCase cases[] = {
      {{"A", "B", "C"}, "C", "B C* <", 1, nullptr},
      {{"A", "B", "C"}, "A", "A* B >", 1, nullptr},
      {{"A", "B", "C", "D"}, "B", "B* C <>", 1, nullptr},
      {{"A"}, "A", "A* - ", 1, nullptr},
      {{"A", "B"}, "X", "P Q ", 1, "invaild index"},
      {{"A", "B"}, "", "P Q ", 0, nullptr},
      {{}, "X", "Desktop* - ", 1, "screen is null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.join(",").toStdString() + "; " + c.current.toStdString());
    ChooseScreenTooltip card;
    card.show();
    Prime(card);
    QSignalSpy changed(&card, &ChooseScreenTooltip::ScreenListChanged);
    const size_t logs = c.log ? LogCount(c.log) : 0;
    Mirror()->OnNotifyReceiverScreenInfo(c.names, "", c.current);
    EXPECT_EQ(Shown(card), c.shown);
    EXPECT_EQ(changed.count(), c.list_changed);
    if (c.log) { EXPECT_EQ(LogCount(c.log), logs + 1); }
  }
}

// The arrows move the window one entry; past either end they are refused.
TEST(ChooseScreenTooltipTest, ArrowsPage) {
  ChooseScreenTooltip card;
  card.show();
  Prime(card);
  Mirror()->OnNotifyReceiverScreenInfo({"A", "B", "C", "D"}, "", "A");
  ASSERT_EQ(Shown(card), "A* B >");
  struct Step {
    const char* button;
    std::string shown;
    bool refused;
  };
  const Step steps[] = {
      {"pre_btn", "A* B >", true},  {"next_btn", "B C <>", false}, {"next_btn", "C D <", false},
      {"next_btn", "D - <", false}, {"next_btn", "D - <", true},   {"pre_btn", "C D <", false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " -> " + s.shown);
    const size_t refusals = LogCount("invaild index");
    Button(card, s.button)->click();
    EXPECT_EQ(Shown(card), s.shown);
    EXPECT_EQ(LogCount("invaild index"), refusals + (s.refused ? 1 : 0));
  }
}

TEST(ChooseScreenTooltipTest, ScreenshotOfTheFirstRows) {
  Mirror()->OnNotifyReceiverScreenInfo({}, "", "");
  ChooseScreenTooltip card;
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  const std::pair<QStringList, QString> rows[] = {
      {{"A", "B", "C"}, "C"}, {{"A", "B", "C"}, "A"}, {{"A", "B", "C", "D"}, "B"}};
  // The picture marks the current screen with a blue frame: the top edge of
  // each entry is blue exactly where the entry is the current one.
  const auto framed = [&card](const QImage& picture, ChooseScreenItem* item) {
    auto* frame = item->findChild<QWidget*>("main_widget");
    const QColor c = picture.pixelColor(frame->mapTo(&card, QPoint(frame->width() / 2, 1)));
    return c.blue() > 200 && c.red() < 120 && c.green() < 170;
  };
  int n = 0;
  for (const auto& [names, current] : rows) {
    Mirror()->OnNotifyReceiverScreenInfo(names, "", current);
    ASSERT_TRUE(FadedIn(&card));
    EXPECT_TRUE(testsupport::SaveDialogScreenshot(&card, "min_mode", QString("screen_card_row%1").arg(++n)));
    const QImage picture = card.grab().toImage();
    for (ChooseScreenItem* item : {Left(card), Right(card)}) {
      SCOPED_TRACE(item->GetName().toStdString());
      EXPECT_EQ(framed(picture, item), item->GetName() == current);
    }
  }
}

// Without a controller a pick only records the name.
TEST(ChooseScreenTooltipTest, PickWithoutController) {
  ChooseScreenTooltip card;
  card.show();
  Prime(card);
  QSignalSpy picked(&card, &ChooseScreenTooltip::ScreenItemClicked);
  const size_t nulls = LogCount("controller is null");
  emit Left(card)->Clicked();  // the current one
  EXPECT_EQ(picked.count(), 0);
  EXPECT_EQ(LogCount("controller is null"), nulls);
  emit Right(card)->Clicked();
  EXPECT_EQ(picked.count(), 1);
  EXPECT_EQ(Mirror()->GetReceiverCurrentScreenName(), "Q");
  EXPECT_EQ(Shown(card), "P Q* ");
  EXPECT_EQ(LogCount("controller is null"), nulls + 1);
}

// Against the receiver's event end: its screen list reaches the card through
// the screen-share service, and a pick reaches the receiver.
TEST(ChooseScreenTooltipTest, ListFromTheReceiverAndPickToIt) {
  Mirror()->OnNotifyReceiverScreenInfo({}, "", "");
  ChooseScreenTooltip card;
  card.show();
  bool routed = false;
  auto controller = MakeController([&](Controller& c) {
    card.SetController(QSharedPointer<Controller>(&c, [](Controller*) {}));
    // After the card's own: once this ran, the card routed the service.
    QObject::connect(&c, &Controller::ServiceInitSuccess, &card, [&](ServiceClass s) { routed = routed || s == 0; });
  });
  ASSERT_TRUE(routed);

  testpeer::EventNotifyHost host;
  auto inbox = std::make_shared<ScreenInbox>();
  host.Receiver().Subscribe("ChooseScreen", inbox);
  testpeer::ReceiverConfig config;
  // The screen-share manager comes with the video end.
  config.services.push_back(std::make_shared<testpeer::MirrorVideoServiceEnd>());
  host.AddTo(config);
  testpeer::TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  ASSERT_TRUE(ConnectTo(*controller, receiver));
  auto service = controller->GetScreenShareService();
  ASSERT_TRUE(service);
  // A first event tells the receiver's end our session.
  service->NotifyRemoteScreenNameVisible(true);
  ASSERT_TRUE(testsupport::WaitFor([&] { return inbox->Events().size() == 1; }, 20s));

  QSignalSpy changed(&card, &ChooseScreenTooltip::ScreenListChanged);
  const std::string list = R"({"msgType":"screenList","screenNames":["A","B","C"],"defaultScreen":"A","currentScreen":"C"})";
  ASSERT_TRUE(host.Sender().SendEvent(inbox->Session(), "ChooseScreen", list));
  ASSERT_TRUE(Pump([&] { return changed.count() == 1; }));
  EXPECT_EQ(Shown(card), "B C* <");
  // The reported screen is not chosen again; its overlay is hidden.
  ASSERT_TRUE(testsupport::WaitFor([&] { return inbox->Events().size() == 2; }, 20s));
  EXPECT_EQ(inbox->Events()[1], R"({"msgType":"hideScreenName"})");

  QSignalSpy picked(&card, &ChooseScreenTooltip::ScreenItemClicked);
  QTest::mouseClick(Right(card), Qt::LeftButton, {}, QPoint(80, 50));  // C, the current one
  EXPECT_EQ(picked.count(), 0);
  QTest::mouseClick(Left(card), Qt::LeftButton, {}, QPoint(80, 50));  // B
  EXPECT_EQ(picked.count(), 1);
  EXPECT_EQ(Mirror()->GetReceiverCurrentScreenName(), "B");
  EXPECT_EQ(Shown(card), "B* C <");
  ASSERT_TRUE(testsupport::WaitFor([&] { return inbox->Events().size() == 4; }, 20s));
  EXPECT_EQ(inbox->Events()[2], R"({"chooseScreenName":"B","msgType":"chooseScreen"})");
  EXPECT_EQ(inbox->Events()[3], R"({"msgType":"hideScreenName"})");
  card.SetController({});
  controller.reset();
}

}  // namespace
