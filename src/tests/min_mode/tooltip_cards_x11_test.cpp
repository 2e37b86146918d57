// The mini-mode tooltip cards: their forms, texts and buttons, and what each
// button does to the settings file, to analytics (against the test cloud) and
// to the card's priority; each case in a child process with its own home.
#include <gtest/gtest.h>

#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "cloud_peer/test_cloud.h"
#include "component/adjust_height_label.h"
#include "component/button/border_push_button.h"
#include "component/button/custom_push_button.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "dialog/small_dialog_support.h"
#include "dialog/url_recorder.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "min_mode/tooltips/back_guide_tooltip.h"
#include "min_mode/tooltips/dkvxs_install_toolstip.h"
#include "min_mode/tooltips/user_experience_plan_toolstip.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testsupport::WorkAreaXvfb);

namespace {

using namespace dialogtest;
using cloud_peer::TestCloud;
using testsupport::StyleValue;

const QString kWhite = QStringLiteral("rgba(255,255,255,255)");
const QString kBlue = QStringLiteral("rgba(73,129,242,255)");  // #FF4981F2

template <typename T>
T* Child(QWidget& w, const char* name) {
  return w.findChild<T*>(QString::fromLatin1(name));
}

struct ButtonSpec {
  const char* name;
  const char* text;
  QString color;
};

struct CardCase {
  const char* name;
  std::function<std::unique_ptr<PriorityTooltipWidget>()> make;
  int priority;
  QSize size;
  QString title;
  std::vector<ButtonSpec> buttons;
};

// The card's frame has faded in.
bool FadedIn(QWidget& card) {
  auto* frame = card.findChild<DownwardTooltipBorder*>();
  auto* effect = frame ? qobject_cast<QGraphicsOpacityEffect*>(frame->graphicsEffect()) : nullptr;
  return effect && effect->opacity() > 0.98;
}

// The text drawn in black on white in that font.
QImage Rendered(const QString& text, const QFont& font) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

QString PlainText(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* box = qobject_cast<QTextEdit*>(w)) return box->toPlainText();
  return QString();
}

TEST(TooltipCardsTest, FormsTextsAndButtons) {
  InChild([](const std::string&) {
    const CardCase cases[] = {
        {"user_experience_plan", [] { return std::make_unique<UserExperiencePlanToolstip>(); }, 5, {392, 188},
         "ZENTOR User experience program", {{"agree", "Agree", kWhite}, {"reject", "Reject", kBlue}}},
        {"dkvxs_install", [] { return std::make_unique<DkvxsInstallToolstip>(); }, 3, {392, 459},
         "First-time setup", {{"install", "Install", kWhite}, {"cancel", "Later", kBlue}}},
        {"back_guide", [] { return std::make_unique<BackGuideTooltip>(); }, 3, {392, 225},
         "Please complete the previous step first", {{"back", "Back", kWhite}}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      auto card = c.make();
      EXPECT_EQ(card->priority, c.priority);
      EXPECT_EQ(card->size(), c.size);
      EXPECT_TRUE(card->windowTitle().isEmpty());
      EXPECT_EQ(PlainText(Child<QWidget>(*card, "title")), c.title);
      // The content sits in the tooltip frame.
      auto* content = Child<QWidget>(*card, "widget");
      ASSERT_NE(content, nullptr);
      EXPECT_NE(content->parentWidget(), card.get());
      for (const auto& b : c.buttons) {
        SCOPED_TRACE(b.name);
        auto* button = Child<QPushButton>(*card, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.text);
        const QString sheet = button->styleSheet();
        for (const char* p : {"min-width", "max-width"}) EXPECT_EQ(StyleValue(sheet, "QPushButton", p), "382px");
        for (const char* p : {"min-height", "max-height"}) EXPECT_EQ(StyleValue(sheet, "QPushButton", p), "30px");
        EXPECT_EQ(StyleValue(sheet, "QPushButton", "font-size"), "14px");
        EXPECT_EQ(StyleValue(sheet, "QPushButton", "color"), b.color);
      }
      card->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get(), kWait));
      ASSERT_TRUE(QTest::qWaitFor([&] { return FadedIn(*card); }, kWait));
      testsupport::SaveScreenshot(card.get(), "min_mode", QString::fromLatin1(c.name) + "_card");
    }

    UserExperiencePlanToolstip plan;
    auto* protocol = Child<QLabel>(plan, "user_protocol");
    auto* policy = Child<QLabel>(plan, "privace_policy");
    for (QLabel* link : {protocol, policy}) {
      EXPECT_TRUE(link->text().contains("style=\"text-decoration:none; color:#2B8CFF\"")) << link->text().toStdString();
      EXPECT_EQ(link->font().pixelSize(), 14);
    }
    QTextDocument doc;
    doc.setHtml(protocol->text());
    EXPECT_EQ(doc.toPlainText(), "《User agreement》");
    // The full-width brackets draw as glyphs (from a fallback font), not as
    // the missing-glyph box: none maps to glyph 0, and a bracket's pixels
    // differ from those of a character no font has.
    EXPECT_EQ(testsupport::BoxedCharacters(doc.toPlainText(), protocol->font()), QString());
    const QString no_glyph = QString::fromUcs4(U"\U0010FFFD");
    ASSERT_EQ(testsupport::BoxedCharacters(no_glyph, protocol->font()), no_glyph);
    EXPECT_NE(Rendered(QStringLiteral("《"), protocol->font()), Rendered(no_glyph, protocol->font()));
    EXPECT_TRUE(policy->text().contains("\"> 《Privacy policy》</a>")) << policy->text().toStdString();
    EXPECT_EQ(Child<QLabel>(plan, "title")->font().pixelSize(), 14);
    auto* specific = Child<AdjustHeightLabel>(plan, "specific");
    const QFontMetrics metrics(specific->font());
    const int h = static_cast<int>(2.9 * (metrics.ascent() + metrics.descent()));
    EXPECT_EQ(specific->minimumHeight(), h);
    EXPECT_EQ(specific->maximumHeight(), h);
    EXPECT_EQ(specific->toPlainText(), "Join the program to help us improve ZENTOR with anonymous usage data.");
    DkvxsInstallToolstip install;
    EXPECT_EQ(PlainText(Child<QWidget>(install, "specific")),
              "Install a service so that this app starts automatically when the ZENTOR dongle is plugged in.");
  });
}

// Lines of the tracking controller's own "Start" and "Close".
size_t TrackingLines(const std::string& word) {
  size_t n = 0;
  for (const std::string& line : testsupport::ReadOwnLog()) {
    if (line.size() >= word.size() + 2 &&
        line.compare(line.size() - word.size() - 2, std::string::npos, "] " + word) == 0)
      ++n;
  }
  return n;
}

enum class Card { kPlan, kInstall, kBack };
enum class Stored { kNothing, kAgreed, kRejected };
enum class Analytics { kNone, kStarted, kClosed };

struct ClickCase {
  const char* name;
  Card card;
  const char* button;
  Stored stored;
  Analytics analytics;
  bool launch;
  int priority;
  bool change_while_visible;  // priorityChange before the card hides
};

const ClickCase kClicks[] = {
    {"agree", Card::kPlan, "agree", Stored::kAgreed, Analytics::kStarted, false, -99, true},
    {"reject", Card::kPlan, "reject", Stored::kRejected, Analytics::kClosed, false, -99, true},
    {"install", Card::kInstall, "install", Stored::kNothing, Analytics::kNone, true, -99, true},
    {"later", Card::kInstall, "cancel", Stored::kNothing, Analytics::kNone, false, -99, false},
    {"back", Card::kBack, "back", Stored::kNothing, Analytics::kNone, false, -1, false},
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class CardClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(CardClicks, SettingsAnalyticsAndPriority) {
  const ClickCase c = GetParam();
  InChild([&c](const std::string&) {
    TestCloud cloud;
    event::GetEventReportConfig().strategy_origin = cloud.BaseUrl();
    EventReport::Instance();
    std::unique_ptr<PriorityTooltipWidget> card;
    switch (c.card) {
      case Card::kPlan:
        card = std::make_unique<UserExperiencePlanToolstip>();
        break;
      case Card::kInstall:
        card = std::make_unique<DkvxsInstallToolstip>();
        break;
      case Card::kBack:
        card = std::make_unique<BackGuideTooltip>();
        break;
    }
    ASSERT_TRUE(ShowAndWait(*card));
    std::vector<bool> visible_at_change;
    QObject::connect(card.get(), &PriorityTooltipWidget::priorityChange,
                     [&] { visible_at_change.push_back(card->isVisible()); });
    const size_t starts = TrackingLines("Start");
    const size_t closes = TrackingLines("Close");
    const std::string launch_line = "dkvxservice start ret is false";
    const size_t launches = LogCount(launch_line);

    Child<QPushButton>(*card, c.button)->click();

    EXPECT_EQ(visible_at_change, std::vector<bool>{c.change_while_visible});
    EXPECT_EQ(card->priority, c.priority);
    EXPECT_FALSE(card->isVisible());
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    switch (c.stored) {
      case Stored::kNothing:
        EXPECT_FALSE(settings.contains("user_exp_plan_version"));
        EXPECT_FALSE(settings.contains("agree_user_plan"));
        break;
      case Stored::kAgreed:
      case Stored::kRejected:
        EXPECT_EQ(settings.value("user_exp_plan_version").toString(), "v1.1.0");
        EXPECT_EQ(settings.value("agree_user_plan").toBool(), c.stored == Stored::kAgreed);
        break;
    }
    EXPECT_EQ(TrackingLines("Start") - starts, c.analytics == Analytics::kStarted ? 1u : 0u);
    EXPECT_EQ(TrackingLines("Close") - closes, c.analytics == Analytics::kClosed ? 1u : 0u);
    if (c.analytics == Analytics::kStarted) {
      // A later event reaches the cloud.
      EventReport::Instance()->Report("plan_card_probe");
      EXPECT_TRUE(testsupport::WaitFor(
          [&] {
            for (const auto& r : cloud.Requests("POST", TestCloud::kTrackingUploadPath)) {
              if (r.body.find("plan_card_probe") != std::string::npos) return true;
            }
            return false;
          },
          std::chrono::seconds(30)));
    }
    EXPECT_EQ(LogCount(launch_line) - launches, c.launch ? 1u : 0u);
    card.reset();
    EventReport::Instance()->Close();
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, CardClicks, ::testing::ValuesIn(kClicks),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST(TooltipCardsTest, LinksWithoutPlanDataDoNothing) {
  InChild([](const std::string&) {
    UserExperiencePlanToolstip plan;
    ASSERT_TRUE(ShowAndWait(plan));
    UrlRecorder browser;
    QSignalSpy changes(&plan, &PriorityTooltipWidget::priorityChange);
    for (const char* name : {"user_protocol", "privace_policy"}) emit Child<QLabel>(plan, name)->linkActivated("#");
    QTest::qWait(0);
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(plan.priority, 5);
    EXPECT_TRUE(plan.isVisible());
    EXPECT_FALSE(QSettings(SettingsFile(), QSettings::IniFormat).contains("agree_user_plan"));
  });
}

}  // namespace
