#include "utils/text_utils.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

namespace {

// Line texts of the layout, stopping once `limit` lines exist (0: no limit).
QStringList LayoutLines(const QString& text, const QFont& font, int width, int limit) {
  QStringList lines;
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (limit <= 0 || lines.size() < limit) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    lines.append(text.mid(line.textStart(), line.textLength()));
  }
  layout.endLayout();
  return lines;
}

}  // namespace

QString GetElidedText(const QString& text, const QFont& font, int width, int max_lines) {
  if (max_lines <= 1) return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
  QStringList lines = LayoutLines(text, font, width, max_lines + 1);
  if (lines.size() > max_lines) {
    const QString last = lines.takeLast();
    QString& tail = lines[max_lines - 1];
    tail = QFontMetrics(font).elidedText(tail + last, Qt::ElideRight, width);
  }
  return lines.join(QString());
}

int GetLines(const QString& text, const QFont& font, int width) {
  const int count = LayoutLines(text, font, width, 0).size();
  return count == 0 ? 1 : count;
}

namespace utils {

std::string Utf8ToLocalString(const std::string& text) { return text; }

}  // namespace utils
