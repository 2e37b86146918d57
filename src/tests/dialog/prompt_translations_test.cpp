// The English catalogue holds every text of the prompt dialogs in its context;
// every language's source file is finished and declares its language, and
// each compiled catalogue translates a text of every page and dialog family.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

#include "ts_catalogue.h"
#include "dialog/prompt_test_support.h"

namespace {

using tstest::ReadTs;
using tstest::TsMessage;

struct Text {
  const char* context;
  const char* source;
  bool appended = false;  // the dialog appends a name, a sentence or "(code)" to it
};

const Text kTexts[] = {
    {"PermissionDialogFactory", "Security and privacy"},
    {"PermissionDialogFactory", "Can't get screen shot,", true},
    {"PermissionDialogFactory", "Screen recording permission management"},
    {"PermissionDialogFactory", "Unable to touch back,", true},
    {"PermissionDialogFactory", "Auxiliary function permission management"},
    {"PermissionDialogFactory", "Unable to get nearby devices,", true},
    {"PermissionDialogFactory", "Positioning Permissions"},
    {"PermissionDialog", "Go to open"},
    {"PermissionDialog", "Open invalid?"},
    {"PermissionDialog", "Please click go to %1,find and check this application in the application list"},
    {"PermissionDialog",
     "Please click go to %1,find and check this application in the application list, no need to restart"},
    {"InvalidPermission", "Please follow the steps below"},
    {"InvalidPermission", "Click here to enter privacy management"},
    {"InvalidPermission", "Find and click on the \"Screen Recording\" permission (or other permissions)"},
    {"InvalidPermission", "Select this application and click \"-\" at the bottom to delete permissions"},
    {"InvalidPermission", "Click here to enter the file location"},
    {"InvalidPermission",
     "Drag this app from the Finder into the screen recording permission list (or other permission list)"},
    {"DoNotDisturbDialog", "Screen share request rejected"},
    {"DoNotDisturbDialog",
     "Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen "
     "to the device, please inform the user to turn off the do not disturb mode"},
    {"DoNotDisturbDialog", "Got it"},
    {"SwitchDeviceDialog", "Are you sure to disconnect?"},
    {"SwitchDeviceDialog", "Confirm"},
    {"SwitchDeviceDialog", "Cancel"},
    {"VirtualScreenErrorDialog", "Expansion driver failed to open"},
    {"VirtualScreenErrorDialog", "The current computer does not support the expansion screen driver function"},
    {"VirtualScreenErrorDialog", "Got it"},
    {"CodeVerifyDialog", "Please enter a four-bit verification code"},
    {"CodeVerifyDialog", "Input error"},
    {"CodeVerifyDialog", "Waiting timeout"},
    {"CodeVerifyDialog", "Connection has been reset, please retry"},
    {"CodeVerifyDialog", "Confirm"},
    {"ConnectDialog", "The current computer and the IFPD device are not in the same network and cannot be connected."},
    {"ConnectDialog", "Connecting"},
    {"ConnectDialog", "Confirm"},
    {"ConnectDialog", "Whether to connect to Wi-Fi:", true},
    {"ConnectDialog", "Connecting to Wi-Fi:", true},
    {"ConnectDialog", "Establishing connection with IFPD device"},
    {"ConnectDialog", "Establishing connection with IFPD device %1"},
    {"ConnectDialog", "Cancel"},
    {"ConnectDialog", "Connect failed"},
    {"ConnectDialog", "Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device",
     true},
    {"ConnectDialog", "Network switching  failed, please check the local and IFPD device network", true},
    {"ConnectDialog", "The pincode has been entered incorrectly, please check again", true},
    {"ConnectDialog", "There may be a problem with the current network, please recheck", true},
    {"ConnectDialog", "Error code", true},
};

// Each text has its English; a text the dialog appends to ends in a space, so
// that the words after it stand apart ("... screen. Go to", "Error code (5)").
TEST(PromptTranslations, EnglishCatalogueHoldsEveryText) {
  prompttest::InChild([] {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/en.qm")));
    for (const Text& t : kTexts) {
      const QString text = english.translate(t.context, t.source);
      EXPECT_FALSE(text.trimmed().isEmpty()) << t.context << ": " << t.source;
      EXPECT_EQ(text.endsWith(QLatin1Char(' ')), t.appended) << t.context << ": " << t.source << " -> \""
                                                              << text.toStdString() << "\"";
    }
  });
}

// The saved-logs notice reads with a plain colon and a space in English.
TEST(PromptTranslations, EnglishSavedLogsPlaceUsesAPlainColon) {
  prompttest::InChild([] {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/en.qm")));
    const QString text = english.translate("SavelogLoadingDialog", "%1\xEF\xBC\x9A%2")
                             .arg(english.translate("SavelogLoadingDialog", "Log save path"),
                                  english.translate("SavelogLoadingDialog", "Desktop"));
    EXPECT_EQ(text, "Saved to: Desktop");
  });
}

const char* const kLanguages[] = {"ru", "pt", "id", "vi", "en", "ko", "th", "es",
                                  "fr", "ja", "de", "it", "pl", "zh_CN", "zh_HK", "zh_TW"};

// The %1 ... %99 markers of a text.
QSet<QString> Placeholders(const QString& text) {
  QSet<QString> found;
  static const QRegularExpression marker(QStringLiteral("%\\d+"));
  auto it = marker.globalMatch(text);
  while (it.hasNext()) found.insert(it.next().captured());
  return found;
}

TEST(TranslationFiles, EveryMessageOfEveryLanguageIsFinished) {
  QSet<QPair<QString, QString>> english;
  for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/en.ts"))) {
    english.insert(qMakePair(m.context, m.source));
  }
  ASSERT_GT(english.size(), 300);
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    const std::vector<TsMessage> messages = ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/%1.ts").arg(lang));
    QSet<QPair<QString, QString>> keys;
    for (const TsMessage& m : messages) {
      keys.insert(qMakePair(m.context, m.source));
      const std::string where = m.context.toStdString() + ": " + m.source.toStdString();
      EXPECT_TRUE(m.type.isEmpty()) << where << " is " << m.type.toStdString();
      for (const QString& t : m.translations) {
        EXPECT_FALSE(t.trimmed().isEmpty()) << where << " has no translation";
        EXPECT_EQ(Placeholders(t), Placeholders(m.source)) << where << " -> " << t.toStdString();
        // Braces are nowhere in the sources; in a translation they are a tool's leftovers.
        EXPECT_EQ(t.contains(QLatin1Char('{')), m.source.contains(QLatin1Char('{'))) << where << " -> "
                                                                                       << t.toStdString();
      }
    }
    EXPECT_EQ(keys, english);
  }
}

// Texts the code puts straight before another text or a value, with nothing
// between them.
struct Joined {
  const char* context;
  const char* source;
  const char* what_follows;
};

const Joined kJoined[] = {
    {"PermissionDialogFactory", "Can't get screen shot,", "the instruction"},
    {"PermissionDialogFactory", "Unable to touch back,", "the instruction"},
    {"PermissionDialogFactory", "Unable to get nearby devices,", "the instruction"},
    {"ConnectDialog", "Whether to connect to Wi-Fi:", "the network's name"},
    {"ConnectDialog", "Connecting to Wi-Fi:", "the network's name"},
    {"ByodPage", "Unknow error code:", "the code"},
};

// Every language's joined texts are checked.
const char* const kJoinedLanguages[] = {"en", "de", "es", "fr", "it", "pt", "pl", "id",
                                       "ru", "ja", "ko", "th", "vi", "zh_CN", "zh_HK", "zh_TW"};

// A text ends where the next may follow at once: after a space, or after a
// full-width mark of the languages that put no space between sentences.
bool EndsAtABreak(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar last = text.back();
  if (last.isSpace()) return true;
  const ushort u = last.unicode();
  return (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// Texts the connect dialog puts straight before "(code)".
const Joined kBeforeCode[] = {
    {"ConnectDialog", "Unable to connect, please connect your current computer's WiFi to the hotspot of the IFPD device",
     "(code)"},
    {"ConnectDialog", "Network switching  failed, please check the local and IFPD device network", "(code)"},
    {"ConnectDialog", "The pincode has been entered incorrectly, please check again", "(code)"},
    {"ConnectDialog", "There may be a problem with the current network, please recheck", "(code)"},
    {"ConnectDialog", "Error code", "(code)"},
};

// The languages that put a space between a word and an opening bracket
// (Chinese and Japanese join them).
const char* const kSpacedLanguages[] = {"en", "de", "es", "fr", "it", "pt", "pl", "id", "ru", "ko", "th", "vi"};

TEST(TranslationFiles, JoinedTextsLeaveABreakBeforeWhatFollows) {
  // The rule itself: a comma, a colon or a sentence's end glued to the next word is refused.
  EXPECT_FALSE(EndsAtABreak(QStringLiteral("Can't get screen shot,")));
  EXPECT_FALSE(EndsAtABreak(QString::fromUtf8("화면을 캡처할 수 없습니다.")));
  EXPECT_FALSE(EndsAtABreak(QString::fromUtf8("ไม่สามารถจับภาพหน้าจอได้")));
  EXPECT_TRUE(EndsAtABreak(QString::fromUtf8("未知错误码：")));
  for (const char* lang : kJoinedLanguages) {
    SCOPED_TRACE(lang);
    QMap<QPair<QString, QString>, QString> texts;
    for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/%1.ts").arg(lang))) {
      if (!m.translations.isEmpty()) texts.insert(qMakePair(m.context, m.source), m.translations.front());
    }
    for (const Joined& j : kJoined) {
      const auto key = qMakePair(QString::fromUtf8(j.context), QString::fromUtf8(j.source));
      ASSERT_TRUE(texts.contains(key)) << j.context << ": " << j.source;
      const QString text = texts.value(key);
      EXPECT_TRUE(EndsAtABreak(text)) << j.context << ": \"" << text.toStdString() << "\" runs into "
                                      << j.what_follows;
      EXPECT_FALSE(text.trimmed().isEmpty()) << j.context << ": " << j.source;
    }
  }
  for (const char* lang : kSpacedLanguages) {
    SCOPED_TRACE(lang);
    QMap<QPair<QString, QString>, QString> texts;
    for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/%1.ts").arg(lang))) {
      if (!m.translations.isEmpty()) texts.insert(qMakePair(m.context, m.source), m.translations.front());
    }
    for (const Joined& j : kBeforeCode) {
      const auto key = qMakePair(QString::fromUtf8(j.context), QString::fromUtf8(j.source));
      ASSERT_TRUE(texts.contains(key)) << j.context << ": " << j.source;
      const QString text = texts.value(key);
      EXPECT_TRUE(text.endsWith(QLatin1Char(' ')) && !text.trimmed().isEmpty())
          << j.context << ": \"" << text.toStdString() << "\" runs into " << j.what_follows;
    }
  }
}

// What the English catalogue gives a reader: acknowledgements say "OK",
// titles and labels are in sentence case, a text of several sentences ends
// with a full stop, quotes are plain double quotes and colons plain colons.
QStringList EnglishWordingFaults(const QString& text) {
  QStringList faults;
  const QString t = text.trimmed();
  if (t == QLatin1String("Confirm") || t == QLatin1String("Got it")) faults << "acknowledged with " + t;
  static const QRegularExpression wide(QStringLiteral("[\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}\\x{2018}\\x{2019}"
                                                      "\\x{201C}\\x{201D}\\x{300A}\\x{300B}]"));
  if (wide.match(t).hasMatch()) faults << "a full-width or curly mark";
  static const QRegularExpression single(QStringLiteral("(^|\\s)'"));
  if (single.match(t).hasMatch()) faults << "single quotes";
  static const QRegularExpression sentences(QStringLiteral("[.?!] +[A-Z]"));
  static const QRegularExpression ends(QStringLiteral("[.?!]$"));
  if (sentences.match(t).hasMatch() && !ends.match(t).hasMatch()) faults << "several sentences without a full stop";
  // Sentence case: after the first word, a capital starts only a sentence,
  // a quoted name or a proper name.
  static const QSet<QString> kProper = {"ZENTOR", "Zentor", "Wi-Fi", "Bluetooth", "Finder", "BYOM", "PPT",
                                        "ZENTOR-Audio", "ZENTOR-Camera", "OK", "English", "WeChat"};
  QString plain = t;
  plain.replace(QRegularExpression(QStringLiteral("\"[^\"]*\"")), QStringLiteral("\"\""));
  const QStringList words = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = 1; i < words.size(); ++i) {
    QString word = words[i];
    while (!word.isEmpty() && QStringLiteral("(*").contains(word.front())) word.remove(0, 1);
    while (!word.isEmpty() && QStringLiteral(".,:;?!)").contains(word.back())) word.chop(1);
    if (word.isEmpty() || !word.front().isUpper() || word == word.toUpper() || kProper.contains(word)) continue;
    if (QStringLiteral(".?!:").contains(words[i - 1].back())) continue;
    faults << "title case: " + word;
  }
  return faults;
}

TEST(TranslationFiles, EnglishReadsInOneStyle) {
  // The rules themselves.
  EXPECT_FALSE(EnglishWordingFaults(QStringLiteral("Got it")).isEmpty());
  EXPECT_FALSE(EnglishWordingFaults(QString::fromUtf8("Saved to\xEF\xBC\x9A")).isEmpty());
  EXPECT_FALSE(EnglishWordingFaults(QStringLiteral("Help Us Improve the Experience")).isEmpty());
  EXPECT_FALSE(EnglishWordingFaults(QStringLiteral("Save failed. Please try again")).isEmpty());
  EXPECT_FALSE(EnglishWordingFaults(QStringLiteral("By clicking 'Agree', we agree.")).isEmpty());
  EXPECT_EQ(EnglishWordingFaults(QStringLiteral("Connect to Wi-Fi: ")), QStringList());
  EXPECT_EQ(EnglishWordingFaults(QStringLiteral("Find the \"Screen Recording\" permission. Then turn ZENTOR on.")),
            QStringList());
  const std::vector<TsMessage> messages = ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/en.ts"));
  ASSERT_GT(messages.size(), 300u);
  for (const TsMessage& m : messages) {
    for (const QString& t : m.translations) {
      EXPECT_EQ(EnglishWordingFaults(t), QStringList())
          << m.context.toStdString() << ": " << m.source.toStdString() << " -> " << t.toStdString();
    }
  }
}

// One word for each thing: the panel is the receiver, the activity sharing,
// sound is audio and the program the app.
TEST(TranslationFiles, EnglishNamesEachThingOneWay) {
  static const QRegularExpression other(
      QStringLiteral("\\b(IFPD|large screen|receiving end|other side|other party|casting|cast|mirroring|sound|"
                     "application)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/en.ts"))) {
    for (const QString& t : m.translations) {
      const QRegularExpressionMatch found = other.match(t);
      EXPECT_FALSE(found.hasMatch()) << m.context.toStdString() << ": " << t.toStdString() << " says \""
                                     << found.captured().toStdString() << "\"";
    }
  }
}

// Each language's own word for a thing and the words that would name it a
// second way: the panel as a "large screen", an "IFPD device", the "receiving
// end" or "the other party"; exclusive mode as "do not disturb"; screen sharing
// as casting or transmitting; sharing the audio as transmitting the sound;
// BYOM translated.
struct Term {
  const char* english;     // a word of the English texts (lower case)
  const char* own;         // the language's word, in every text the English word is in
  const char* rivals;      // a pattern of the second words
  bool everywhere = true;  // the rivals in no text of the language, else in none the English word is in
};

struct LanguageTerms {
  const char* lang;
  Term receiver, exclusive, screen_sharing;
  // Sharing the screen, not "mirroring" it (mirrored is a mode of sharing).
  const char* sharing_rivals;
  // A second wording for sharing the audio, where one was found.
  const char* audio_rivals = "";
};

const LanguageTerms kTerms[] = {
    {"en", {"receiver", "receiver", "IFPD|large screen|receiving end|other side|other party|remote device"},
     {"exclusive mode", "exclusive mode", "do not disturb"},
     {"screen sharing", "screen sharing", "screen cast|screen mirroring|projection"}, "mirroring"},
    {"de", {"receiver", "Gerät", "IFPD|große[nr]? Bildschirm|Empfänger|Empfangsgerät|Gegenseite"},
     {"exclusive mode", "Exklusivmodus", "Nicht stören"},
     {"screen sharing", "Bildschirmfreigabe", "Bildschirmübertragung"}, "Spiegelung", "Ton übertragen"},
    {"es", {"receiver", "dispositivo", "IFPD|pantalla grande|receptor|otro extremo|equipo remoto"},
     {"exclusive mode", "modo exclusivo", "No molestar"},
     {"screen sharing", "pantalla compartida", "transmisión|proyección de pantalla"}, "duplica",
     "transmitir (el )?sonido"},
    {"fr", {"receiver", "appareil", "IFPD|grand écran|récepteur|autre partie|appareil distant"},
     {"exclusive mode", "mode exclusif", "Ne pas déranger"},
     {"screen sharing", "partage d’écran", "diffusion d’écran|projection d’écran"}, "duplication",
     "transmettre le son"},
    {"id", {"receiver", "perangkat", "IFPD|layar besar|penerima|pihak lain|jarak jauh"},
     {"exclusive mode", "mode eksklusif", "jangan ganggu"},
     {"screen sharing", "berbagi layar", "transmisi layar|proyeksi layar"}, "cermin", "kirim suara"},
    {"it", {"receiver", "dispositiv", "IFPD|grande schermo|ricevitore|ricevente|altra parte|remoto"},
     {"exclusive mode", "modalità esclusiva", "Non disturbare"},
     {"screen sharing", "condivisione dello schermo", "trasmissione dello schermo|proiezione dello schermo"},
     "duplica", "trasmett\\w* (l’)?audio"},
    {"ja", {"receiver", "デバイス", "IFPD|大画面|受信側|相手|リモート"}, {"exclusive mode", "占有モード", "おやすみ"},
     {"screen sharing", "画面共有", "画面転送|画面投影"}, "ミラーリング", "音声を転送"},
    {"ko", {"receiver", "기기", "IFPD|대형 화면|수신 측|수신기|수신 기기|상대방|원격"},
     {"exclusive mode", "독점 모드", "방해 금지"}, {"screen sharing", "화면 공유", "화면 전송"}, "미러링", "소리 전송"},
    {"pl", {"receiver", "urządz", "IFPD|dużego ekranu|dużym ekranie|duży ekran|odbiornik|odbierając|drug\\w+ stron|zdaln"},
     {"exclusive mode", "tryb", "Nie przeszkadzać"},
     {"screen sharing", "udostępni", "przesyłani\\w* ekranu"}, "dublowani", "przesyła\\w* dźwięk"},
    {"pt", {"receiver", "dispositivo", "IFPD|tela grande|receptor|outro lado|remoto"},
     {"exclusive mode", "modo exclusivo", "Não perturbe"},
     {"screen sharing", "compartilhamento de tela", "transmissão|projeção de tela"}, "espelha", "transmitir (o )?som"},
    {"ru", {"receiver", "устройств", "IFPD|больш\\w+ экран|приёмник|принимающ|друг\\w+ сторон|удалённ"},
     {"exclusive mode", "монопольн", "Не беспокоить"},
     {"screen sharing", "демонстраци", "передач\\w* экрана|трансляци\\w* экрана"}, "дублировани"},
    {"th", {"receiver", "อุปกรณ์", "IFPD|จอใหญ่|ฝั่งผู้รับ|เครื่องรับ|อีกฝ่าย|ปลายทาง"},
     {"exclusive mode", "โหมดเฉพาะ", "ห้ามรบกวน"}, {"screen sharing", "แชร์หน้าจอ", "ส่งหน้าจอ"}, "สะท้อน", "ส่งเสียง"},
    {"vi", {"receiver", "thiết bị", "IFPD|màn hình lớn|đầu nhận|thiết bị nhận|đầu bên kia"},
     {"exclusive mode", "độc quyền", "Không làm phiền"},
     {"screen sharing", "chia sẻ màn hình", "truyền màn hình"}, "phản chiếu", "truyền âm thanh"},
    {"zh_CN", {"receiver", "设备", "IFPD|大屏|接收端|对方|远端"}, {"exclusive mode", "独占模式", "免打扰"},
     {"screen sharing", "投屏", "共享屏幕|屏幕共享"}, "镜像", "传输声音"},
    {"zh_HK", {"receiver", "裝置", "IFPD|大屏幕|接收端|對方|遠端"}, {"exclusive mode", "獨佔模式", "勿擾"},
     {"screen sharing", "投影", "投屏|共享螢幕|螢幕共享"}, "鏡像", "傳輸聲音"},
    {"zh_TW", {"receiver", "裝置", "IFPD|大螢幕|接收端|對方|遠端"}, {"exclusive mode", "獨佔模式", "勿擾"},
     {"screen sharing", "投影", "投屏|共享螢幕|螢幕共享"}, "鏡像", "傳輸聲音"},
};

// What a text of the language says against the term: a second word, or, where
// the English names the thing, not its own word.
QStringList TermFaults(const Term& term, const QString& english, const QString& text) {
  QStringList faults;
  const QRegularExpression rivals(QString::fromUtf8(term.rivals), QRegularExpression::CaseInsensitiveOption |
                                                                      QRegularExpression::UseUnicodePropertiesOption);
  const bool named = english.contains(QString::fromUtf8(term.english), Qt::CaseInsensitive);
  const QRegularExpressionMatch second = rivals.match(text);
  if ((term.everywhere || named) && second.hasMatch()) faults << "second word \"" + second.captured() + "\"";
  const QString own = QString::fromUtf8(term.own);
  if (!own.isEmpty() && named && !text.contains(own, Qt::CaseInsensitive)) faults << "no \"" + own + "\"";
  return faults;
}

TEST(TranslationFiles, EachLanguageNamesEachThingOneWay) {
  // The rule itself.
  const Term dnd{"exclusive mode", "Exklusivmodus", "Nicht stören"};
  EXPECT_EQ(TermFaults(dnd, QStringLiteral("Exclusive mode"), QString::fromUtf8("Modus „Nicht stören“")).size(), 2);
  EXPECT_EQ(TermFaults(dnd, QStringLiteral("Exclusive mode"), QStringLiteral("Exklusivmodus")), QStringList());
  EXPECT_EQ(TermFaults(dnd, QStringLiteral("Refresh"), QString::fromUtf8("Nicht stören")).size(), 1);
  EXPECT_EQ(TermFaults(dnd, QStringLiteral("Refresh"), QStringLiteral("Aktualisieren")), QStringList());
  const Term sharing{"sharing", "", "Spiegelung", false};
  EXPECT_EQ(TermFaults(sharing, QStringLiteral("Pause sharing"), QStringLiteral("Spiegelung anhalten")).size(), 1);
  EXPECT_EQ(TermFaults(sharing, QStringLiteral("Mirror"), QStringLiteral("Spiegelung")), QStringList());

  QMap<QPair<QString, QString>, QString> english;
  for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/en.ts"))) {
    if (!m.translations.isEmpty()) english.insert(qMakePair(m.context, m.source), m.translations.front());
  }
  ASSERT_GT(english.size(), 300);
  // Texts the English names these things in, so that the table is not empty.
  int receivers = 0, exclusives = 0, byoms = 0;
  for (const QString& t : english) {
    receivers += t.contains(QLatin1String("receiver"), Qt::CaseInsensitive);
    exclusives += t.contains(QLatin1String("exclusive mode"), Qt::CaseInsensitive);
    byoms += t.contains(QLatin1String("BYOM"));
  }
  EXPECT_GE(receivers, 10);
  EXPECT_GE(exclusives, 2);
  EXPECT_GE(byoms, 3);
  EXPECT_EQ(int(std::size(kTerms)), int(std::size(kLanguages)));
  for (const LanguageTerms& language : kTerms) {
    SCOPED_TRACE(language.lang);
    // Every row names the language's own word and the words it may not use.
    for (const Term* term : {&language.receiver, &language.exclusive, &language.screen_sharing}) {
      EXPECT_STRNE(term->own, "") << term->english;
      EXPECT_STRNE(term->rivals, "") << term->english;
    }
    for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/%1.ts").arg(language.lang))) {
      const QString en = english.value(qMakePair(m.context, m.source));
      for (const QString& t : m.translations) {
        QStringList faults = TermFaults(language.receiver, en, t) + TermFaults(language.exclusive, en, t) +
                             TermFaults(language.screen_sharing, en, t);
        if (!en.contains(QLatin1String("Mirrored"))) {
          faults += TermFaults({"sharing", "", language.sharing_rivals, false}, en, t);
        }
        if (*language.audio_rivals) faults += TermFaults({"audio", "", language.audio_rivals}, en, t);
        // BYOM is the feature's name in every language.
        if (en.contains(QLatin1String("BYOM")) && !t.contains(QLatin1String("BYOM"))) faults << "no \"BYOM\"";
        EXPECT_EQ(faults, QStringList()) << m.context.toStdString() << ": " << en.toStdString() << " -> "
                                         << t.toStdString();
      }
    }
  }
}

// The bold texts of the README's "Using the program" that name what the
// window shows (a bold phrase ending in a full stop is a paragraph's heading).
QStringList ReadmeBoldTexts(const QString& readme) {
  const int start = readme.indexOf(QStringLiteral("\n## Using the program\n"));
  if (start < 0) return {};
  const int end = readme.indexOf(QStringLiteral("\n## "), start + 1);
  QString section = readme.mid(start, end < 0 ? -1 : end - start);
  // Code spans quote no window text, and their stars are no emphasis.
  static const QRegularExpression code(QStringLiteral("`[^`]*`"));
  section.remove(code);
  static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
  QStringList texts;
  for (auto it = bold.globalMatch(section); it.hasNext();) {
    const QString text = it.next().captured(1).simplified();
    if (!text.endsWith(QLatin1Char('.'))) texts << text;
  }
  return texts;
}

TEST(TranslationFiles, TheReadmeQuotesTheEnglishScreen) {
  EXPECT_EQ(ReadmeBoldTexts(QStringLiteral("x\n## Using the program\n**The page.** **Connect** and\n**LAN\n"
                                           "receivers** `138****5678` **Log in**\n## Next\n**Other**")),
            QStringList({QStringLiteral("Connect"), QStringLiteral("LAN receivers"), QStringLiteral("Log in")}));
  QFile file(QStringLiteral(KV_README_FILE));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList quoted = ReadmeBoldTexts(QString::fromUtf8(file.readAll()));
  ASSERT_GE(quoted.size(), 15);
  QSet<QString> english;
  for (const TsMessage& m : ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/en.ts"))) {
    for (const QString& t : m.translations) english.insert(t.simplified());
  }
  for (const QString& text : quoted) {
    EXPECT_TRUE(english.contains(text)) << "the README's **" << text.toStdString()
                                        << "** is no text of the English catalogue";
  }
}

// The language each source file declares (and lrelease writes into its
// catalogue): the file's own language, in the country whose usage it follows.
const std::pair<const char*, const char*> kDeclared[] = {
    {"ru", "ru_RU"}, {"pt", "pt_BR"}, {"id", "id_ID"}, {"vi", "vi_VN"}, {"en", "en_US"}, {"ko", "ko_KR"},
    {"th", "th_TH"}, {"es", "es_ES"}, {"fr", "fr_FR"}, {"ja", "ja_JP"}, {"de", "de_DE"}, {"it", "it_IT"},
    {"pl", "pl_PL"}, {"zh_CN", "zh_CN"}, {"zh_HK", "zh_HK"}, {"zh_TW", "zh_TW"},
};

TEST(TranslationFiles, EachFileDeclaresTheLanguageOfItsName) {
  QStringList names;
  for (const auto& [name, declared] : kDeclared) {
    SCOPED_TRACE(name);
    names << QString::fromLatin1(name) + QStringLiteral(".ts");
    const QString language = tstest::TsLanguage(QStringLiteral(KV_TRANSLATIONS_DIR "/%1.ts").arg(name));
    EXPECT_EQ(language.toStdString(), declared);
    // A locale Qt knows, of the language the file is named after; a file
    // named with a country declares that country.
    const QLocale locale(language);
    EXPECT_EQ(locale.name(), language);
    EXPECT_EQ(locale.language(), QLocale(QString::fromLatin1(name)).language());
    if (QByteArray(name).contains('_')) { EXPECT_EQ(language, QString::fromLatin1(name)); }
  }
  // Every source file of the folder has its line above.
  QStringList files = QDir(QStringLiteral(KV_TRANSLATIONS_DIR)).entryList({QStringLiteral("*.ts")}, QDir::Files);
  files.sort();
  names.sort();
  EXPECT_EQ(files, names);
  // The compiled catalogues carry the declared language.
  prompttest::InChild([] {
    for (const auto& [name, declared] : kDeclared) {
      QTranslator catalogue;
      ASSERT_TRUE(catalogue.load(QStringLiteral(":/%1.qm").arg(name))) << name;
      EXPECT_EQ(catalogue.language().toStdString(), declared) << name;
    }
  });
}

struct Translated {
  const char* context;
  const char* source;
  bool differs;  // every other language has its own word for it
};

// One text of each page and dialog family.
const Translated kFamilies[] = {
    {"MainWindow", "Connect code", true},
    {"MainWindow", "Refresh", true},
    {"MainWindow", "Looking for devices nearby", true},
    {"MainWindow", "Looking for devices on this network", true},
    {"MainWindow", "Looking for screens and windows to share", true},
    {"ConnectedPage", "Statistics", true},
    {"ConnectedPage", "BYOM", false},
    {"MirrorListData", "Expansion screen", true},
    {"ChooseScreenTooltip", "Switch screen", true},
    {"MirrorWidget", "Pause mirror", true},
    {"StatisticsPage", "ScreenShare duration", true},
    {"StatisticsPage", "0", false},
    {"StatisticsPage", "/10", false},
    {"FrameRateStatistics", "Frame rate", true},
    {"NetworkDelayStatistic", "Delay", true},
    {"Options", "Hardware Acceleration", true},
    {"ByodPage", "Device removed", true},
    {"CameraControlWidget", "Image Flip", true},
    {"MicrophoneControlWidget", "Input Level", true},
    {"SpeakerControlWidget", "Volume Detection", true},
    {"NotLoginWidget", "Login", true},
    {"FileSharePage", "The file does not exist or has been deleted", true},
    {"DragArea", "Click or drag and drop the file here to send it to the receiver", true},
    {"HistoryList", "Today", true},
    {"HistoryList", "PPT", false},
    {"PincodeLineEdit", "Please enter pincode", true},
    {"ConnectDialog", "Connect failed", true},
    {"CodeVerifyDialog", "Input error", true},
    {"InterruptWidgetDialog", "Don't prompt again", true},
    {"PermissionDialog", "Go to open", true},
    {"InvalidPermission", "Please follow the steps below", true},
    {"PermissionListItemFactory", "Record screen", true},
    {"DoNotDisturbDialog", "Screen share request rejected", true},
    {"CloseDialog", "Exit the application", true},
    {"RestartDialog", "Restart app", true},
    {"CrashUploadDialog", "Upload", true},
    {"UltrasonicFailDialog", "The microphone is not on", true},
    {"VirtualScreenErrorDialog", "Expansion driver failed to open", true},
    {"UpdateGpuDialog", "Graphics driver version is too old", true},
    {"ExtendedFunctionDialog", "screen capture request", true},
    {"DriverInstallDialog", "Driver install", true},
    {"UpdateNewVersionDialog", "Find new version", true},
    {"SavelogLoadingDialog", "Logs are saved", true},
    {"QuestionFeedbackDialog", "Question Type", true},
    {"Feedback", "Server exception, please try again later", true},
    {"FeatureGuide", "Try it now", true},
    {"UserExperiencePlanDialog", "Reject and exit", true},
    {"DkvxsInstallToolstip", "Later", true},
    {"BackGuideTooltip", "Back", true},
    {"LoginPage", "Log in with mobile number", true},
    {"LogoutDialog", "Confirm logout?", true},
    {"TeamNotExist", "Organization no longer exists", true},
    {"AccountDeleteDialog", "Account deleted", true},
    {"SatisfactionSurveyDialog", "Very unwilling", true},
    {"AboutDialog", "Open source license", true},
};

TEST(TranslationFiles, EachCatalogueTranslatesEveryFamily) {
  prompttest::InChild([] {
    QSet<QString> names;
    for (const char* lang : kLanguages) {
      SCOPED_TRACE(lang);
      QTranslator catalogue;
      ASSERT_TRUE(catalogue.load(QStringLiteral(":/%1.qm").arg(lang)));
      const bool english = QByteArray(lang) == "en";
      for (const Translated& t : kFamilies) {
        const QString source = QString::fromUtf8(t.source);
        const QString text = catalogue.translate(t.context, t.source);
        EXPECT_FALSE(text.trimmed().isEmpty()) << t.context << ": " << t.source;
        if (!t.differs) {
          EXPECT_EQ(text, source) << t.context << ": " << t.source;
        } else if (!english) {
          EXPECT_NE(text, source) << t.context << ": " << t.source;
        }
      }
      // Each language names itself in its own words.
      names.insert(catalogue.translate("Language", "English"));
    }
    EXPECT_EQ(names.size(), int(std::size(kLanguages)));
  });
}

}  // namespace
