// Shared pieces of the buttons' style templates.
#pragma once

#include <QFont>
#include <QString>

namespace component {

// Multiplies by the user-interface scale and rounds; 0 stays 0.
int Scaled(int value);
// The corner radius: half the maximum height when round, else 8.
int CornerRadius(bool round, int max_height);
// The pixel size of the font for the style sheet; 10 for a point-sized font.
int StyleFontSize(const QFont& font);
// The template's text; empty, with the failure logged, when it cannot be read.
QString ReadStyleTemplate(const QString& path);

}  // namespace component
