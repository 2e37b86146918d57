// The BYOD page's speaker row: an on/off switch that first checks the root
// driver (showing the driver-install prompt while it is not ready) and,
// while the speaker is open, the volume-detection button.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class SpeakerControlWidget;
}
class ByodDriverInstallDialog;

class SpeakerControlWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SpeakerControlWidget(QWidget* parent = nullptr);
  ~SpeakerControlWidget() override;

  void Toggled(bool open);
  bool IsOpend() const { return opend_; }

 signals:
  void SpeakerToggleClicked(bool open);
  void TestAudioClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void InitUI();
  void InitSlots();

  Ui::SpeakerControlWidget* ui_;
  bool opend_ = false;
  // A top-level window of its own, destroyed with the row.
  std::unique_ptr<ByodDriverInstallDialog> driver_dialog_;
};
