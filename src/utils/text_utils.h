// Fitting text into a width and a number of lines (Qt text layout).
#pragma once

#include <QFont>
#include <QString>
#include <string>

// At most max_lines (1 or more) lines of width pixels, the last one elided at
// the right; the lines are joined without a break.
QString GetElidedText(const QString& text, const QFont& font, int width, int max_lines);
// Lines the text takes at that width; at least 1.
int GetLines(const QString& text, const QFont& font, int width);

namespace utils {

std::string Utf8ToLocalString(const std::string& text);

}  // namespace utils
