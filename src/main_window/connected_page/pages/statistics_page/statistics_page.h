// The connected page's statistics page: this computer's name and screen
// width, the live frame-rate and network charts of the share, how long the
// share has run, a score out of ten drawn as an arc, the mirroring options,
// a bar back to the screen page and the button that starts or stops casting.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controller/service_class.h"
#include "event_report/mirror_event_report.h"

namespace Ui {
class StatisticsPage;
}

class Controller;
class MirrorManager;

class StatisticsPage : public QWidget {
  Q_OBJECT

 public:
  explicit StatisticsPage(QWidget* parent = nullptr);
  ~StatisticsPage() override;

  // An empty pointer is ignored.
  void SetController(QSharedPointer<Controller> controller);
  void SetMirrorManager(std::shared_ptr<MirrorManager> manager);

  // Milliseconds since the epoch, as the cast button's click guard reads
  // them; an empty function restores the system clock.
  using ClickClock = std::function<int64_t()>;
  static void SetClickClock(ClickClock clock);

 signals:
  void switchToScreenPage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class StatisticsTestPeer;  // tests only
  friend class MainWindowTestPeer;  // tests only

  void InitUI();
  void InitConnection();
  void SetMirrorStatus(bool mirroring);
  void UpdateScreenDuration();
  void OnServiceInitSuccess(ServiceClass service_class);
  void UpdateScreenShareScore(unsigned int sample);
  void DrawBlueGradienBorder(QWidget* card);
  void OnCastClicked();
  void OnShareStarted();
  void OnShareStopped();
  void OnTick();

  Ui::StatisticsPage* ui_;
  uint32_t score_ = 0;
  uint32_t sample_count_ = 0;
  uint32_t sample_sum_ = 0;
  std::vector<QWidget*> cards_;
  QTimer duration_timer_;
  uint64_t elapsed_seconds_ = 0;
  std::shared_ptr<MirrorManager> mirror_manager_;
  event::MirrorEventReport mirror_report_;
  QSharedPointer<Controller> controller_;
};

// $USER, else $USERNAME (a null string when neither is set).
QString GetUserName();
// The score's arc on the card: every arc ends at 210 degrees.
void DrawScoreCircle(QWidget* card, unsigned int score);
