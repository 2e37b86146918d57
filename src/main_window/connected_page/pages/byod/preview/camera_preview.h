// The BYOD page's camera preview. Frames arrive on any thread and are
// converted there under the lock; the GUI thread prepares the latest one
// once for display (colour order, rounded corners, mirrored) and draws it.
// While stopped it paints a translucent rounded placeholder.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <mutex>

namespace virtual_device {
class IVideoFrame;
class RGB24VideoFrame;
}  // namespace virtual_device

class CameraPreview : public QWidget {
 public:
  explicit CameraPreview(QWidget* parent = nullptr);
  ~CameraPreview() override;

  // Any thread; returns once the frame has been converted.
  void UpdateData(std::shared_ptr<virtual_device::IVideoFrame> frame);
  // GUI thread.
  void SetStart(bool start);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateImage(const std::shared_ptr<virtual_device::IVideoFrame>& frame);

  bool started_ = false;
  bool new_image_ = false;
  std::mutex mutex_;
  QImage image_;
  std::shared_ptr<virtual_device::RGB24VideoFrame> frame_;
  // The widget's size as the frame threads read it.
  QSize size_;
};
