// Plays a numbered sequence of image files, one frame per timer tick, with
// an optional second sequence while the mouse is over it. It runs while it
// is visible and has a pattern.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

class GifPlayer : public QWidget {
  Q_OBJECT

 public:
  explicit GifPlayer(QWidget* parent = nullptr);

  // "%1" in the patterns stands for the frame number. The frame index is
  // kept; an empty pattern stops the player and clears the picture.
  void SetImageCluster(const QString& pattern, int frame_count, int interval, const QString& hover_pattern);

 public slots:
  void OnChangeFrame();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
  QTimer* timer_ = nullptr;
  int interval_ = 0;
  int frame_count_ = 0;
  int frame_index_ = 0;
  QPixmap current_frame_;
  QString pattern_;
  QString hover_pattern_;
};
