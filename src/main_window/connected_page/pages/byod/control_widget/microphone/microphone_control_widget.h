// The BYOD page's microphone row: an on/off switch and, while the microphone
// is open, the input-level bar fed from the decoded microphone frames.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class MicrophoneControlWidget;
}
namespace virtual_device {
class IAudioFrame;
}
class LevelBar;

class MicrophoneControlWidget : public QWidget {
  Q_OBJECT

 public:
  // The peak's cap for 16-bit samples.
  static constexpr double kMaxS16Value = 96.3294677734375;

  explicit MicrophoneControlWidget(QWidget* parent = nullptr);
  ~MicrophoneControlWidget() override;

  void Toggled(bool open);
  bool IsOpend() const { return opend_; }
  // One decoded frame; GUI thread.
  void DataUpdate(std::shared_ptr<virtual_device::IAudioFrame> frame);

 signals:
  void MicToggleClicked(bool open);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class MicrophoneControlWidgetTestPeer;  // tests only

  void UpdateMaximum(int format, double value);
  // Back to the start: no sum, no frames, no previous format.
  static void ResetLevelWindow();

  Ui::MicrophoneControlWidget* ui_;
  LevelBar* level_bar_ = nullptr;
  bool opend_ = false;
  double peak_ = 0.0;
};
