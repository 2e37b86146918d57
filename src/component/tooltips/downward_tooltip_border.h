// The white rounded bubble with a small arrow at its top; it fades in at
// every show.
#pragma once

#include <QWidget>

class FadeAnimation;
class Ui_DownwardTooltipBorder;

class DownwardTooltipBorder : public QWidget {
  Q_OBJECT

 public:
  explicit DownwardTooltipBorder(QWidget* parent = nullptr);
  ~DownwardTooltipBorder() override;

  void AddContent(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void InitShadow();
  // Covers the bubble's border where the arrow joins it.
  void paintLineOverArrow(QWidget* widget);

  Ui_DownwardTooltipBorder* ui_ = nullptr;
  FadeAnimation* fade_animation_ = nullptr;
};
