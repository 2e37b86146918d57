#include "utils/translate.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <array>
#include <vector>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace utils {

namespace {

QString LangOverride() { return QString::fromLatin1(qgetenv("CORVANE_QT_LANG_NAME")); }

void LogLocale(const QLocale& locale) {
  KVLOGI(kLogTag, "locale name: {}, ui languages: {}", locale.name().toStdString(),
         locale.uiLanguages().join(' ').toStdString());
}

std::array<QString, 4> Candidates(const QLocale& locale) {
  const QStringList languages = locale.uiLanguages();
  std::array<QString, 4> names;
  if (!languages.isEmpty()) {
    names[0] = GetUiLang(languages.first()).replace('-', '_');
    names[1] = languages.first().section('-', 0, 0);
  }
  names[2] = locale.name();
  names[3] = names[2].section('-', 0, 0);
  const QString forced = LangOverride();
  if (!forced.isEmpty()) names.fill(forced);
  return names;
}

}  // namespace

QString GetUiLang(const QString& tag) {
  if (tag.size() < 2) return tag;
  const QStringList parts = tag.split('-');
  return parts.first() + "_" + parts.last();
}

void Translate() {
  const QLocale locale;
  LogLocale(locale);
  QStringList paths;
  for (const QString& name : Candidates(locale)) paths << QString(":/%1.qm").arg(name);
  paths << ":/en.qm";
  // Lives until the process ends, installed or not; the list in static
  // storage keeps it reachable for leak checkers.
  static auto* const kept = new std::vector<QTranslator*>();
  auto* translator = new QTranslator();
  kept->push_back(translator);
  for (const QString& path : paths) {
    // Paths under ":/" only ever reach the program's own resources.
    if (translator->load(path)) {
      KVLOGI(kLogTag, "Load translate file {} successfully", path.toStdString());
      break;
    }
    KVLOGW(kLogTag, "Fail to load translate file {}", path.toStdString());
  }
  if (!QCoreApplication::installTranslator(translator)) KVLOGE(kLogTag, "Load translate file fail");
}

QString GetUiLang() {
  const QLocale locale;
  LogLocale(locale);
  const QString first = Candidates(locale)[0];
  KVLOGI(kLogTag, "FeatureGuide get ui languages name {}", first.toStdString());
  return first;
}

bool IsCN() {
  static const bool kIsCN = [] {
    const QString lang = GetUiLang();
    return lang == "zh_CN" || lang == "zh_HK" || lang == "zh_TW";
  }();
  return kIsCN;
}

}  // namespace utils
