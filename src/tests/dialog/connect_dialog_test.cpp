// The connect dialog: progress with and without a Wi-Fi switch, the Wi-Fi
// question and its stored answer, the failure texts, and names and network
// names shown as text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "config/setting.h"
#include "dialog/prompt_test_support.h"
#include "interrupt_dialog/connect_dialog.h"
#include "testsupport/widget_support.h"

namespace {

using prompttest::Child;

const QString kCause =
    QStringLiteral("The current computer and the IFPD device are not in the same network and cannot be connected.");

enum class Icon { kSpinner, kWifi, kFail };

QImage Image(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// What the icon label shows.
void ExpectIcon(ConnectDialog& dialog, Icon icon) {
  auto* label = Child<QLabel>(dialog, "icon");
  if (icon == Icon::kSpinner) {
    ASSERT_NE(label->movie(), nullptr);
    EXPECT_EQ(label->movie()->fileName(), ":image/connecting.gif");
    EXPECT_EQ(label->movie()->state(), QMovie::Running);
    EXPECT_EQ(label->movie()->cacheMode(), QMovie::CacheAll);
    EXPECT_EQ(label->movie()->scaledSize(), QSize(52, 52));
    EXPECT_EQ(label->size(), QSize(52, 52));
    return;
  }
  EXPECT_EQ(label->movie(), nullptr);
  ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());
  const QString path = icon == Icon::kWifi ? ":/image/connect_wifi_icon@2x.png" : ":/image/macos_download_fail@2x.png";
  EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Image(path));
}

QString Description(ConnectDialog& dialog) { return Child<QTextEdit>(dialog, "description")->toPlainText(); }
QPushButton* Main(ConnectDialog& dialog) { return Child<QPushButton>(dialog, "main_btn"); }
QPushButton* Minor(ConnectDialog& dialog) { return Child<QPushButton>(dialog, "minor_btn"); }
QCheckBox* Box(ConnectDialog& dialog) { return Child<QCheckBox>(dialog, "checkBox"); }
QString Title(ConnectDialog& dialog) { return Child<QWidget>(dialog, "title")->property("plainText").toString(); }

// The settings file as another reader sees it.
QVariant Stored() {
  QSettings file(Setting::GetInstance()->path(), QSettings::IniFormat);
  return file.value(QStringLiteral("SwitchWifiConfirm"));
}

QByteArray FileBytes() {
  QFile file(Setting::GetInstance()->path());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ConnectingCase {
  const char* name;
  const char* ssid;
  bool confirmed;
  Icon icon;
  QString description;
  bool question;  // Confirm and the check box shown
};

TEST(ConnectDialogTest, ShowConnectingFillsTheStateOfItsInputs) {
  const ConnectingCase cases[] = {
      {"", "", false, Icon::kSpinner, "Establishing connection with IFPD device", false},
      {"Room 5", "", false, Icon::kSpinner, "Establishing connection with IFPD device Room 5", false},
      {"Room 5", "Corp", false, Icon::kWifi, kCause + "\nWhether to connect to Wi-Fi:Corp", true},
      {"Room 5", "Corp", true, Icon::kSpinner, kCause + "\nConnecting to Wi-Fi:Corp", false},
      // Blanks inside a name stay as they are.
      {"Room  5", "", false, Icon::kSpinner, "Establishing connection with IFPD device Room  5", false},
  };
  for (const ConnectingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "/" << c.ssid << "/" << c.confirmed);
    prompttest::InChild([&] {
      if (c.confirmed) Setting::GetInstance()->SetValueInternal<bool>(Setting::kSwitchWifiConfirm, true);
      prompttest::RecordingTranslator translator;
      QCoreApplication::installTranslator(&translator);
      ConnectDialog dialog;
      dialog.ShowConnecting(c.name, c.ssid);
      QCoreApplication::removeTranslator(&translator);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(Title(dialog), "Connecting");
      ExpectIcon(dialog, c.icon);
      EXPECT_EQ(Description(dialog), c.description);
      EXPECT_EQ(Main(dialog)->isHidden(), !c.question);
      EXPECT_EQ(Box(dialog)->isHidden(), !c.question);
      if (c.question) { EXPECT_EQ(Main(dialog)->text(), "Confirm"); }
      EXPECT_FALSE(Minor(dialog)->isHidden());
      EXPECT_EQ(Minor(dialog)->text(), "Cancel");
      EXPECT_TRUE(translator.Seen("ConnectDialog", "Connecting"));
      EXPECT_TRUE(translator.Seen("ConnectDialog", "Cancel"));
      if (*c.ssid) {
        EXPECT_TRUE(translator.Seen("ConnectDialog", kCause));
        EXPECT_TRUE(translator.Seen("ConnectDialog", c.question ? "Whether to connect to Wi-Fi:" : "Connecting to Wi-Fi:"));
      } else {
        EXPECT_TRUE(translator.Seen("ConnectDialog", *c.name ? "Establishing connection with IFPD device %1"
                                                             : "Establishing connection with IFPD device"));
      }
      // The question's centred line stands on its own.
      if (*c.ssid) {
        auto* doc = Child<QTextEdit>(dialog, "description")->document();
        ASSERT_EQ(doc->blockCount(), 2);
        EXPECT_EQ(doc->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
      }
      QTest::qWait(100);
      testsupport::SaveDialogScreenshot(&dialog, "connect_dialogs",
                                        QString("connecting_%1_%2_%3").arg(c.name, c.ssid).arg(c.confirmed));
    });
  }
}

TEST(ConnectDialogTest, WifiAnswerIsStoredAndSignalled) {
  for (bool ticked : {true, false}) {
    SCOPED_TRACE(ticked);
    prompttest::InChild([&] {
      ConnectDialog dialog;
      QSignalSpy confirmed(&dialog, &ConnectDialog::switchWifiConfirmEnd);
      dialog.ShowConnecting("Room 5", "Corp");
      ASSERT_FALSE(Box(dialog)->isHidden());
      Box(dialog)->setChecked(ticked);
      {
        QSettings file(Setting::GetInstance()->path(), QSettings::IniFormat);
        file.remove(QStringLiteral("SwitchWifiConfirm"));
      }
      ASSERT_FALSE(Stored().isValid());
      QTest::mouseClick(Main(dialog), Qt::LeftButton);
      EXPECT_EQ(confirmed.count(), 1);
      ASSERT_TRUE(Stored().isValid());
      EXPECT_EQ(Stored().toBool(), ticked);
      ExpectIcon(dialog, Icon::kSpinner);
      EXPECT_EQ(Description(dialog), kCause + "\nConnecting to Wi-Fi:Corp");
      EXPECT_TRUE(Main(dialog)->isHidden());
      EXPECT_TRUE(Box(dialog)->isHidden());
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(Minor(dialog)->text(), "Cancel");

      // The next attempt reads the stored answer.
      dialog.ShowConnecting("Room 6", "Guest");
      EXPECT_EQ(Main(dialog)->isHidden(), ticked);
      EXPECT_EQ(Description(dialog),
                kCause + (ticked ? "\nConnecting to Wi-Fi:Guest" : "\nWhether to connect to Wi-Fi:Guest"));
      EXPECT_EQ(confirmed.count(), 1);
    });
  }
}

TEST(ConnectDialogTest, TheAnswerIsReadFromTheFileEachTime) {
  prompttest::InChild([] {
    ConnectDialog dialog;
    dialog.ShowConnecting("Room 5", "Corp");
    EXPECT_FALSE(Main(dialog)->isHidden());
    {
      QSettings file(Setting::GetInstance()->path(), QSettings::IniFormat);
      file.setValue(QStringLiteral("SwitchWifiConfirm"), true);
    }
    dialog.ShowConnecting("Room 5", "Corp");
    EXPECT_TRUE(Main(dialog)->isHidden());
    ExpectIcon(dialog, Icon::kSpinner);
  });
}

struct ErrorCase {
  int code;
  bool hotspot;
  bool switch_failed;
  const char* description;
};

const char kHotspot[] =
    "Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device";

TEST(ConnectDialogTest, ShowErrorExplainsTheCode) {
  const ErrorCase cases[] = {
      {-3, false, false, "Error code(-3)"},
      {-108, false, false, "The pincode has been entered incorrectly, please check again(-108)"},
      {-109, false, false, "There may be a problem with the current network, please recheck(-109)"},
      {-108, true, false,
       "Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device(-108)"},
      {-109, false, true, "Network switching  failed, please check the local and IFPD device network(-109)"},
      {-3, true, true,
       "Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device(-3)"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.description);
    prompttest::InChild([&] {
      for (bool box_before : {false, true}) {
        SCOPED_TRACE(box_before);
        prompttest::RecordingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        ConnectDialog dialog;
        QSignalSpy confirmed(&dialog, &ConnectDialog::switchWifiConfirmEnd);
        // From the Wi-Fi question (box shown) or from plain progress (box hidden).
        dialog.ShowConnecting("Room 5", box_before ? "Corp" : "");
        dialog.ShowError(c.code, c.hotspot, c.switch_failed);
        QCoreApplication::removeTranslator(&translator);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Title(dialog), "Connect failed");
        EXPECT_EQ(Description(dialog), c.description);
        ExpectIcon(dialog, Icon::kFail);
        EXPECT_FALSE(Main(dialog)->isHidden());
        EXPECT_EQ(Main(dialog)->text(), "Confirm");
        EXPECT_TRUE(Minor(dialog)->isHidden());
        EXPECT_EQ(Box(dialog)->isHidden(), !box_before) << "ShowError leaves the box as it was";
        EXPECT_TRUE(translator.Seen("ConnectDialog", "Connect failed"));
        EXPECT_TRUE(translator.Seen("ConnectDialog", "Confirm"));
        if (!box_before) {
          QTest::qWait(100);
          testsupport::SaveDialogScreenshot(
              &dialog, "connect_dialogs", QString("connect_error_%1_%2_%3").arg(c.code).arg(c.hotspot).arg(c.switch_failed));
        }
        // Confirm only hides: no answer, nothing written.
        const QByteArray before = FileBytes();
        QTest::mouseClick(Main(dialog), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(confirmed.count(), 0);
        EXPECT_EQ(FileBytes(), before);
        EXPECT_FALSE(Stored().toBool());
      }
    });
  }
}

TEST(ConnectDialogTest, CancelAndCloseOnlySignal) {
  prompttest::InChild([] {
    ConnectDialog dialog;
    dialog.ShowConnecting("Room 5", "");
    QSignalSpy minor(&dialog, &InterruptWidgetDialog::minorBtnClicked);
    QSignalSpy closed(&dialog, &InterruptWidgetDialog::closeClicked);
    QTest::mouseClick(Minor(dialog), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "mac_close"), Qt::LeftButton);
    EXPECT_EQ(minor.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
  });
}

// Nothing in the document is bold, italic or linked.
void ExpectPlainFormats(QTextDocument* doc) {
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      EXPECT_LE(format.fontWeight(), QFont::Normal) << it.fragment().text().toStdString();
      EXPECT_FALSE(format.fontItalic()) << it.fragment().text().toStdString();
      EXPECT_FALSE(format.isAnchor());
      EXPECT_FALSE(format.isImageFormat());
    }
  }
}

TEST(ConnectDialogTest, NamesAndNetworkNamesStayText) {
  prompttest::InChild([] {
    ConnectDialog dialog;
    auto* description = Child<QTextEdit>(dialog, "description");
    dialog.ShowConnecting("<b>Room</b> & 5", "");
    EXPECT_EQ(Description(dialog), "Establishing connection with IFPD device <b>Room</b> & 5");
    ExpectPlainFormats(description->document());
    dialog.ShowConnecting("Room 5", "<i>x</i>");
    EXPECT_EQ(Description(dialog), kCause + "\nWhether to connect to Wi-Fi:<i>x</i>");
    ExpectPlainFormats(description->document());
    // A name asking for a picture pulls nothing in; "%2" in a name stays.
    dialog.ShowConnecting("<img src=\":/image/about_icon@2x.png\"> %2", "");
    EXPECT_EQ(Description(dialog),
              "Establishing connection with IFPD device <img src=\":/image/about_icon@2x.png\"> %2");
    ExpectPlainFormats(description->document());
    QTest::qWait(100);
    testsupport::SaveDialogScreenshot(&dialog, "connect_dialogs", "connecting_markup_name");
  });
}

}  // namespace
