// The connect-code field. Each case runs in a child process with its own
// application and fresh home and temporary folders: a completion reports to
// the process-wide analytics facade (never started here, so nothing is sent),
// whose log lines the case reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMetaType>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "component/pincode_line_edit.h"
#include "event_report/event_report_config.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"

namespace {

constexpr int kWait = 10000;
using Way = PincodeLineEdit::CompleteWay;

void InChild(const std::function<void()>& body) {
  testsupport::TempDir dir("pincode");
  ASSERT_FALSE(dir.path().empty());
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) {
    ::mkdir((dir.path() + sub).c_str(), 0700);
  }
  const auto result = testsupport::RunInChild(
      {{"HOME", dir.path() + "/home"},
       {"XDG_DATA_HOME", dir.path() + "/data"},
       {"XDG_CONFIG_HOME", dir.path() + "/config"},
       {"XDG_CACHE_HOME", dir.path() + "/cache"},
       {"TMPDIR", dir.path() + "/tmp"},
       {"KVS_TEST", std::nullopt}},
      [&] {
        int argc = 1;
        char name[] = "corvane_pincode_test";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        testsupport::UseTestFont();
        // Nothing starts the facade; should anything try, it stays on loopback.
        event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:9";
        body();
      });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

// A window with the field above a second line edit that takes tab focus.
struct Window {
  QWidget window;
  PincodeLineEdit* edit = new PincodeLineEdit;
  QLineEdit* other = new QLineEdit;

  Window() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setMinimumSize(320, 48);
    window.show();
    QApplication::setActiveWindow(&window);
  }
  bool Ready() { return QTest::qWaitForWindowActive(&window); }
};

size_t CompletionLines(const std::string& source) {
  size_t count = 0;
  for (const std::string& line : testsupport::GrepOwnLog("report event")) {
    if (line.find("\"$code\":\"pin_code_autocomplete\"") == std::string::npos) continue;
    if (source.empty() || line.find("\"m_source\":\"" + source + "\"") != std::string::npos) ++count;
  }
  return count;
}

TEST(PincodeLineEditTest, BuiltForDirectKeyInputOnly) {
  InChild([] {
    PincodeLineEdit edit;
    EXPECT_EQ(edit.focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(edit.alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(edit.testAttribute(Qt::WA_MacShowFocusRect));
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(edit.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &edit), 0);
    EXPECT_GT(edit.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &edit), 0)
        << "other metrics come from the application style";
    EXPECT_EQ(testsupport::StyleValue(edit.styleSheet(), "QLineEdit", "background-color"), "transparent");
    EXPECT_EQ(testsupport::StyleValue(edit.styleSheet(), "QLineEdit", "color"), "white");
    EXPECT_EQ(PincodeLineEdit::kSpliteString, " ");

    // "CompleteWay" travels through a queued connection.
    EXPECT_NE(QMetaType::type("CompleteWay"), QMetaType::UnknownType);
    QString got_text;
    int got_way = -1;
    QObject receiver;
    QObject::connect(
        &edit, &PincodeLineEdit::pincodeInputChange, &receiver,
        [&](const QString& text, PincodeLineEdit::CompleteWay way) {
          got_text = text;
          got_way = way;
        },
        Qt::QueuedConnection);
    emit edit.pincodeInputChange(QStringLiteral("AB3"), PincodeLineEdit::kCompleteBeacon);
    EXPECT_EQ(got_way, -1) << "queued, not direct";
    EXPECT_TRUE(QTest::qWaitFor([&] { return got_way != -1; }, kWait));
    EXPECT_EQ(got_text, "AB3");
    EXPECT_EQ(got_way, PincodeLineEdit::kCompleteBeacon);
  });
}

TEST(PincodeLineEditTest, BlinkTimerRunsAtHalfTheFlashTime) {
  InChild([] {
    {
      PincodeLineEdit edit;
      auto* timer = edit.findChild<QTimer*>();
      ASSERT_NE(timer, nullptr);
      EXPECT_TRUE(timer->isActive()) << "it runs focused or not";
      EXPECT_EQ(timer->interval(), QApplication::cursorFlashTime() / 2);
    }
    // Blinking switched off must not leave a timer that fires without rest.
    QApplication::setCursorFlashTime(0);
    PincodeLineEdit edit;
    EXPECT_GT(edit.findChild<QTimer*>()->interval(), 0);
  });
}

TEST(PincodeLineEditTest, TypingReportsEachChangeAndTheValidatorBoundsIt) {
  InChild([] {
    Window w;
    ASSERT_TRUE(w.Ready());
    QSignalSpy changes(w.edit, &PincodeLineEdit::pincodeInputChange);
    QTest::keyClicks(w.edit, QStringLiteral("ab3"));
    ASSERT_EQ(changes.count(), 3);
    const char* expected[] = {"a", "ab", "ab3"};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(changes.at(i).at(0).toString(), expected[i]);
      EXPECT_EQ(changes.at(i).at(1).value<Way>(), PincodeLineEdit::kCompleteNone);
    }
    EXPECT_EQ(w.edit->GetPincode(), "ab3");
    EXPECT_EQ(CompletionLines(""), 0u);

    w.edit->clear();
    w.edit->SetRegExp(QStringLiteral("^[A-Za-z0-9]{0,8}$"));
    changes.clear();
    QTest::keyClicks(w.edit, QStringLiteral("abc-12345678"));
    EXPECT_EQ(w.edit->text(), "abc12345");
    EXPECT_EQ(changes.count(), 8) << "refused keys change nothing";
  });
}

TEST(PincodeLineEditTest, FormatAndOrigin) {
  const struct {
    const char* in;
    const char* format;
  } rows[] = {{"", ""}, {"A", "A"}, {"ab3", "a b 3"}, {"A B C", "A B C"}, {" A\tB\nC ", "A B C"},
              {"AB3X5Z", "A B 3 X 5 Z"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(PincodeLineEdit::GetPincodeFormat(QString::fromLatin1(row.in)), row.format);
  }
  EXPECT_EQ(PincodeLineEdit::GetOriginPincode(QStringLiteral("A B C")), "ABC");
  EXPECT_EQ(PincodeLineEdit::GetOriginPincode(QStringLiteral("A\tB")), "A\tB") << "only the separator goes";
  EXPECT_EQ(PincodeLineEdit::GetOriginPincode(PincodeLineEdit::GetPincodeFormat(QStringLiteral("AB3X5Z"))),
            "AB3X5Z");
}

TEST(PincodeLineEditTest, CompletionKeysAcceptTheSuggestion) {
  const struct {
    const char* name;
    Qt::Key key;
  } keys[] = {{"Tab", Qt::Key_Tab}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    InChild([&] {
      Window w;
      ASSERT_TRUE(w.Ready());
      w.edit->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, kWait));
      w.edit->setText(QStringLiteral("AB3"));
      w.edit->SetCompletePincode(QStringLiteral("AB3X5Z"), PincodeLineEdit::kCompleteMdns);
      QSignalSpy changes(w.edit, &PincodeLineEdit::pincodeInputChange);
      QSignalSpy returns(w.edit, &QLineEdit::returnPressed);
      // Through the window, as the keyboard delivers it to the focus widget.
      QTest::keyClick(w.window.windowHandle(), k.key);
      EXPECT_EQ(w.edit->text(), "AB3X5Z");
      ASSERT_EQ(changes.count(), 1);
      EXPECT_EQ(changes.at(0).at(0).toString(), "AB3X5Z");
      EXPECT_EQ(changes.at(0).at(1).value<Way>(), PincodeLineEdit::kCompleteMdns);
      EXPECT_EQ(returns.count(), 0);
      EXPECT_TRUE(w.edit->hasFocus());
      EXPECT_EQ(CompletionLines("mdns"), 1u);
    });
  }
}

TEST(PincodeLineEditTest, WithoutSuggestionKeysActAsInALineEdit) {
  InChild([] {
    Window w;
    ASSERT_TRUE(w.Ready());
    w.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, kWait));
    w.edit->setText(QStringLiteral("AB3"));
    QSignalSpy changes(w.edit, &PincodeLineEdit::pincodeInputChange);
    QSignalSpy returns(w.edit, &QLineEdit::returnPressed);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(w.edit->text(), "AB3");
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.other->hasFocus(); }, kWait));
    EXPECT_EQ(w.edit->text(), "AB3");
    // An emptied suggestion is no suggestion.
    w.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, kWait));
    w.edit->SetCompletePincode(QString(), PincodeLineEdit::kCompleteBeacon);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(returns.count(), 2);
    EXPECT_EQ(CompletionLines(""), 0u);
  });
}

TEST(PincodeLineEditTest, CompletionAnalyticsFollowTheWay) {
  const struct {
    Way way;
    const char* source;
    size_t lines;
  } rows[] = {{PincodeLineEdit::kCompleteMdns, "mdns", 1},
              {PincodeLineEdit::kCompleteBeacon, "beacon", 1},
              {PincodeLineEdit::kCompleteNone, "", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.way);
    InChild([&] {
      PincodeLineEdit edit;
      edit.setText(QStringLiteral("AB3"));
      edit.SetCompletePincode(QStringLiteral("AB3X5Z"), row.way);
      QSignalSpy changes(&edit, &PincodeLineEdit::pincodeInputChange);
      QTest::keyClick(&edit, Qt::Key_Return);
      ASSERT_EQ(changes.count(), 1);
      EXPECT_EQ(changes.at(0).at(1).value<Way>(), row.way);
      EXPECT_EQ(CompletionLines(""), row.lines);
      if (row.lines) { EXPECT_EQ(CompletionLines(row.source), 1u); }
    });
  }
}

TEST(PincodeLineEditTest, ClicksFocusWithoutMovingTheCaret) {
  InChild([] {
    Window w;
    ASSERT_TRUE(w.Ready());
    w.other->setFocus();
    w.edit->setText(QStringLiteral("ABCD"));
    w.edit->setCursorPosition(2);
    ASSERT_FALSE(w.edit->hasFocus());
    QTest::mouseClick(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, w.edit->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, kWait));
    EXPECT_EQ(w.edit->cursorPosition(), 2);
    QTest::mouseDClick(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(w.edit->width() - 5, w.edit->height() / 2));
    EXPECT_FALSE(w.edit->hasSelectedText());
    EXPECT_EQ(w.edit->cursorPosition(), 2);
  });
}

TEST(PincodeLineEditTest, FocusChangeAtEveryBlink) {
  InChild([] {
    Window w;
    ASSERT_TRUE(w.Ready());
    QSignalSpy focus(w.edit, &PincodeLineEdit::focusChange);
    w.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, kWait));
    focus.clear();
    ASSERT_TRUE(focus.wait(kWait));
    EXPECT_TRUE(focus.last().at(0).toBool());
    ASSERT_TRUE(focus.wait(kWait)) << "again at the next blink, though nothing changed";
    EXPECT_TRUE(focus.last().at(0).toBool());
    w.other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.other->hasFocus(); }, kWait));
    focus.clear();
    ASSERT_TRUE(focus.wait(kWait));
    EXPECT_FALSE(focus.last().at(0).toBool());
  });
}

TEST(PincodeLineEditTest, Screenshots) {
  InChild([] {
    Window w;
    ASSERT_TRUE(w.Ready());
    w.other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.other->hasFocus(); }, kWait));
    testsupport::SaveScreenshot(w.edit, QStringLiteral("dialogs_basic"), QStringLiteral("pincode_empty"));
    w.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, kWait));
    QTest::keyClicks(w.edit, QStringLiteral("AB3"));
    w.edit->SetCompletePincode(QStringLiteral("AB3X5Z"), PincodeLineEdit::kCompleteMdns);
    testsupport::SaveScreenshot(w.edit, QStringLiteral("dialogs_basic"), QStringLiteral("pincode_typed_with_suggestion"));
    // The picture: the typed part in the code blue, the rest of the
    // suggestion after it in a pale tint of it. The field draws the code in
    // bold at 24 px.
    QFont code = w.edit->font();
    code.setPixelSize(24);
    code.setBold(true);
    const QFontMetrics metrics(code);
    const int typed_end = metrics.horizontalAdvance(PincodeLineEdit::GetPincodeFormat(QStringLiteral("AB3")));
    const int suggestion_end = metrics.horizontalAdvance(PincodeLineEdit::GetPincodeFormat(QStringLiteral("AB3X5Z")));
    ASSERT_LT(suggestion_end, w.edit->width());
    int blue_typed = 0;
    int blue_after = 0;
    int pale_after = 0;
    const auto count = [&] {
      // The field has no background: the code's pixels carry its colour, the
      // suggestion's a fifth of its opacity.
      const QImage picture = w.edit->grab().toImage();
      blue_typed = blue_after = pale_after = 0;
      for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          const QColor c = picture.pixelColor(x, y);
          const bool hue = c.red() < 110 && c.green() < 160 && c.blue() > 200;
          const bool blue = hue && c.alpha() > 200;
          const bool pale = hue && c.alpha() > 10 && c.alpha() < 80;
          if (x < typed_end) blue_typed += blue;
          if (x > typed_end + 2 && x < suggestion_end) {
            blue_after += blue;
            pale_after += pale;
          }
        }
      }
    };
    // The blinking caret is a blue bar among the suggestion: a picture
    // between two blinks has none.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          count();
          return blue_after == 0;
        },
        kWait));
    EXPECT_GT(blue_typed, 30);
    EXPECT_GT(pale_after, 30);
  });
}

}  // namespace

// Our own main: the widget tests' main would make a QApplication (and the
// logger) in this parent process, which every child would inherit.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
