#include <QRegularExpression>

#include "testsupport/widget_support.h"

namespace testsupport {

std::vector<StyleRule> StyleRules(const QString& sheet) {
  QString text = sheet;
  text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
  std::vector<StyleRule> rules;
  int pos = 0;
  while (true) {
    const int open = text.indexOf(QLatin1Char('{'), pos);
    if (open < 0) break;
    const int close = text.indexOf(QLatin1Char('}'), open);
    if (close < 0) break;
    const QString selector = text.mid(pos, open - pos).simplified();
    const QString body = text.mid(open + 1, close - open - 1);
    for (const QString& declaration : body.split(QLatin1Char(';'))) {
      const int colon = declaration.indexOf(QLatin1Char(':'));
      if (colon < 0) continue;
      rules.push_back({selector, declaration.left(colon).trimmed(), declaration.mid(colon + 1).simplified()});
    }
    pos = close + 1;
  }
  return rules;
}

QString StyleValue(const QString& sheet, const QString& selector, const QString& property) {
  QString value;
  for (const StyleRule& rule : StyleRules(sheet)) {
    if (rule.selector == selector && rule.property == property) value = rule.value;
  }
  return value;
}

}  // namespace testsupport
