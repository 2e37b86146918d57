// The cards' buttons: the blue series, 382 x 30, 14-pixel text.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include "component/button/color_series.h"

template <typename Button>
void InitTooltipButton(Button* button, const QString& text, const QColor& text_color) {
  button->SetColor(kBlueSeries);
  button->SetSize(QSize(382, 30), QSize(382, 30));
  QFont font;
  font.setPixelSize(14);
  button->SetText(text, font, text_color);
}
