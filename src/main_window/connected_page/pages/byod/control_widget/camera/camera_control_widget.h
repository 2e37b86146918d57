// The BYOD page's camera row: an on/off switch and, while the camera is
// open, the image-flip switch. Clicks only ask; the page sets the row.
#pragma once

#include <QWidget>

namespace Ui {
class CameraControlWidget;
}

class CameraControlWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CameraControlWidget(QWidget* parent = nullptr);
  ~CameraControlWidget() override;

  void Toggled(bool open);
  void Rotation180(bool flip);
  bool IsOpend() const { return opend_; }

 signals:
  void CameraToggleClicked(bool open);
  void CameraRotation180Clicked(bool enable);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void InitSlots();

  Ui::CameraControlWidget* ui_;
  bool opend_ = false;
  bool flip_ = false;
};
