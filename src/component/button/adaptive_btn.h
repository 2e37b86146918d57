// A filled push button whose width follows its text between a minimum and a
// maximum and whose height follows the text's line count; coloured through
// the ":/qss/adaptive_button.qss" template. In a Chinese interface it can
// show an image left of the text. Owners call UpdateUI after each change.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTimer>
#include <array>

#include "component/button/color_series.h"

class QLabel;
class QSpacerItem;

class AdaptiveBtn : public QPushButton {
  Q_OBJECT

 public:
  explicit AdaptiveBtn(QWidget* parent = nullptr);

  void SetText(const QString& text);
  // The pixel size only when greater than 0.
  void SetTextAttribute(const QColor& color, int pixel_size);
  void SetThemeColor(const ColorSeries& colors);
  void SetPadding(int padding);
  // -1: half the box height.
  void SetRadius(int radius);
  void SetMinWidth(int width);
  // Used only when larger than the minimum width.
  void SetMaxWidth(int width);
  // Chinese interface only.
  void SetSpacing(int spacing);
  // Box heights for one, two and three or more lines.
  void SetMutiLineBoxHeight(std::array<int, 3> heights);
  // Chinese interface only; an empty path hides the image.
  void SetImage(const QString& path, QSize size);
  void UpdateUI();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void InitEventLossEvent();
  void CheckRelease();

  int text_pixel_size_ = 14;
  int padding_ = 0;
  int radius_ = 0;
  QColor text_color_;
  int min_width_ = 0;
  int max_width_ = 0;
  int box_height_ = 40;
  std::array<int, 3> line_box_heights_{{40, 44, 58}};
  QTimer press_watch_timer_{this};
  QString text_;
  ColorSeries theme_colors_ = kBlueSeries;
  QString style_template_;
  QSpacerItem* left_spacer_ = nullptr;
  QLabel* image_label_ = nullptr;
  QSpacerItem* gap_spacer_ = nullptr;
  QLabel* text_label_ = nullptr;
  QSpacerItem* right_spacer_ = nullptr;
};
