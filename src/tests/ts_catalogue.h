// Reads a Qt Linguist translation source (.ts) file for the tests.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace tstest {

struct TsMessage {
  QString context;
  QString source;
  QString type;                // the translation's type attribute ("unfinished", "vanished" ...)
  QStringList translations;    // the text, or each numerus form
};

// The language a translation source file declares on its root element; empty
// (and a failure) when the file cannot be read.
inline QString TsLanguage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString();
  }
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement) {
      if (xml.name() != QLatin1String("TS")) break;
      return xml.attributes().value(QLatin1String("language")).toString();
    }
  }
  ADD_FAILURE() << path.toStdString() << " has no TS element";
  return QString();
}

// The messages of a translation source file; a failure when it cannot be read.
inline std::vector<TsMessage> ReadTs(const QString& path) {
  std::vector<TsMessage> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return messages;
  }
  QXmlStreamReader xml(&file);
  QString context;
  TsMessage m;
  bool in_translation = false;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringRef name = xml.name();
    if (xml.isStartElement()) {
      if (name == QLatin1String("name")) {
        context = xml.readElementText();
      } else if (name == QLatin1String("message")) {
        m = TsMessage{context, QString(), QString(), QStringList()};
      } else if (name == QLatin1String("source")) {
        m.source = xml.readElementText();
      } else if (name == QLatin1String("translation")) {
        m.type = xml.attributes().value(QLatin1String("type")).toString();
        in_translation = true;
        m.translations << QString();
      } else if (name == QLatin1String("numerusform") && in_translation) {
        if (m.translations.size() == 1 && m.translations.front().trimmed().isEmpty()) m.translations.clear();
        m.translations << xml.readElementText();
      }
    } else if (xml.isCharacters() && in_translation && !m.translations.isEmpty()) {
      m.translations.back() += xml.text();
    } else if (xml.isEndElement()) {
      if (name == QLatin1String("translation")) in_translation = false;
      if (name == QLatin1String("message")) messages.push_back(m);
    }
  }
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

}  // namespace tstest
