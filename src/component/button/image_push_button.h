// A filled push button that shows its text in a label beside an image label,
// both centred together.
#pragma once

#include <QMovie>

#include "component/button/custom_push_button.h"

class QLabel;

class ImagePushButton : public CustomPushButton {
  Q_OBJECT

 public:
  explicit ImagePushButton(QWidget* parent = nullptr);
  ~ImagePushButton() override;

  // Fills the text label only: no button text, no restyle.
  void SetText(const QString& text, const QFont& font, const QColor& color) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* image_label_ = nullptr;
  QLabel* text_label_ = nullptr;
  QMovie movie_;
};
