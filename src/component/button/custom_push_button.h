// The filled push button: its look comes from the ":/qss/custom_push_button.qss"
// template filled with a colour series, sizes, padding, font size and text
// colour; it carries a drop shadow, an optional background image and an
// optional guard against repeated presses.
#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QSize>
#include <QTimer>
#include <QUrl>

#include "component/button/color_series.h"

class QGraphicsDropShadowEffect;
class ShadowAnimation;

class CustomPushButton : public QPushButton {
  Q_OBJECT

 public:
  static const ColorSeries kDefaultColorSeries;
  static const QString kDefaultText;
  static const QUrl kDefalutBgImage;
  static const QColor kDefaultTextColor;

  explicit CustomPushButton(QWidget* parent = nullptr);
  ~CustomPushButton() override;

  void SetColor(const ColorSeries& colors);
  void SetSize(const QSize& min, const QSize& max);
  void SetPadding(int padding);
  // Only the font's pixel size is used (it goes into the style sheet).
  virtual void SetText(const QString& text, const QFont& font, const QColor& color);
  void SetBgImage(const QUrl& image);
  void SetAntiShake(bool enable, unsigned int ms);
  // No restyle: call UpdateStyle afterwards.
  void SetRoundRadius(bool round) { round_ = round; }
  void UpdateStyle();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void InitShadow();
  void CheckRelease();

  bool round_ = false;
  QSize min_size_{28, 28};
  QSize max_size_{28, 28};
  QUrl bg_image_ = kDefalutBgImage;
  QString text_ = kDefaultText;
  QFont font_;
  QColor text_color_ = kDefaultTextColor;
  ColorSeries colors_ = kDefaultColorSeries;
  int padding_ = 1;
  int shadow_y_offset_ = 2;
  ShadowAnimation* shadow_animation_ = nullptr;
  QGraphicsDropShadowEffect* shadow_effect_ = nullptr;
  QTimer release_timer_{this};
  bool anti_shake_enabled_ = false;
  bool anti_shake_active_ = false;
  unsigned int anti_shake_interval_ = 500;
  QTimer anti_shake_timer_{this};
};
