// The non-modal notice banner a page lays over its own top edge: icon,
// title, description and up to two buttons on a white card that slides in
// with a fade, casts a soft shadow and slides out when hidden.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "component/button/color_series.h"

class FadeAnimation;
class QKeyEvent;
class Ui_UninterruptDialog;

class UninterruptDialog : public QWidget {
  Q_OBJECT

 public:
  explicit UninterruptDialog(QWidget* parent);
  ~UninterruptDialog() override;

  // An empty text hides the element and changes nothing else. Rich text
  // when QTextEdit detects markup: callers escape outside values.
  void SetTitle(const QString& text);
  void SetDescription(const QString& text);
  // A resource path or a file; an unreadable one leaves an empty icon.
  void SetIcon(const QString& path);
  void SetMainButtonText(const QString& text, const QColor& textColor, const ColorSeries& series);
  void SetMinorButtonText(const QString& text, const QColor& textColor, const ColorSeries& series);
  // Fits the content, then spans the parent's width less both side margins.
  void UpdateSize();
  // True from Show to Hide, whatever the animations do.
  bool IsShown() const { return shown_; }

 public slots:
  void Show();
  void Hide();
  void SetSideMargin(uint32_t margin) { side_margin_ = margin; }
  uint32_t GetSideMargin() { return side_margin_; }

 signals:
  void mainBtnClicked();
  void minorBtnClicked();

 protected:
  // A text that grows later (its font polished, its width changed) grows the
  // banner with it.
  bool event(QEvent* event) override;
  // Return and keypad Enter press the focused button of the banner, else its
  // main button, when shown and enabled.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Ui_UninterruptDialog* ui_ = nullptr;
  FadeAnimation* fade_out_ = nullptr;
  FadeAnimation* fade_in_ = nullptr;
  uint32_t side_margin_ = 6;
  bool shown_ = false;
};
