// The outlined push button: a border in the normal colour that fills with
// the hover colour under the mouse; its look comes from the
// ":/qss/border_push_button.qss" template.
#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QSize>

#include "component/button/color_series.h"

extern const QString kQssFileName;

class BorderPushButton : public QPushButton {
  Q_OBJECT

 public:
  static const ColorSeries kDefaultColorSeries;
  static const QString kDefaultText;
  static const QColor kDefaultTextColor;

  explicit BorderPushButton(QWidget* parent = nullptr);
  ~BorderPushButton() override;

  void SetColor(const ColorSeries& colors);
  void SetSize(const QSize& min, const QSize& max);
  void SetPadding(int padding);
  // Only the font's pixel size is used (it goes into the style sheet).
  virtual void SetText(const QString& text, const QFont& font, const QColor& color);
  // No restyle: call UpdateStyle afterwards.
  void SetRoundRadius(bool round) { round_ = round; }
  void UpdateStyle();

 protected:
  void enterEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool round_ = false;
  QSize min_size_{28, 28};
  QSize max_size_{28, 28};
  QString text_ = kDefaultText;
  QFont font_;
  QColor text_color_ = kDefaultTextColor;
  ColorSeries colors_ = kDefaultColorSeries;
  int padding_ = 0;
};
