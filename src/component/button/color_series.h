// The five colours of a button: normal, hover, pressed, disabled and the
// drop shadow; and the named series every button of the client uses.
#pragma once

#include <QColor>
#include <QString>

struct ColorSeries {
  QColor normal;
  QColor hover;
  QColor pressed;
  QColor disabled;
  QColor shadow;
};

namespace {

// #AARRGGBB texts, alpha first.
inline ColorSeries MakeColorSeries(const char* normal, const char* hover, const char* pressed, const char* disabled,
                                   const char* shadow) {
  ColorSeries series;
  series.normal.setNamedColor(QString::fromLatin1(normal));
  series.hover.setNamedColor(QString::fromLatin1(hover));
  series.pressed.setNamedColor(QString::fromLatin1(pressed));
  series.disabled.setNamedColor(QString::fromLatin1(disabled));
  series.shadow.setNamedColor(QString::fromLatin1(shadow));
  return series;
}

// Internal linkage: each source file holds its own copy.
const ColorSeries kBlueSeries = MakeColorSeries("#FF4981F2", "#B24981F2", "#B24981F2", "#3F000000", "#00000000");
const ColorSeries kRedSeries = MakeColorSeries("#FFEF0F6B", "#E5E50F6B", "#7FEF0F6B", "#3F000000", "#00000000");
const ColorSeries kGreenSeries = MakeColorSeries("#FF5CD401", "#E55CD401", "#7F5CD401", "#3F000000", "#00000000");
const ColorSeries kOrangeSeries = MakeColorSeries("#FFF78100", "#E5F78100", "#7FF78100", "#3F000000", "#00000000");
const ColorSeries kGraySeries = MakeColorSeries("#20000000", "#20000000", "#20000000", "#20000000", "#00000000");
const ColorSeries kTransparentSeries = MakeColorSeries("#00000000", "#00000000", "#00000000", "#00000000", "#00000000");

}  // namespace
