#include "main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>
#include <cstring>
#include <limits>

#include "main_window/connected_page/pages/byod/control_widget/level_bar.h"
#include "ui_microphone_control_widget.h"
#include "utils/app_utils.h"
#include "virtual_device/virtual_audio_device/audio_frame.h"

namespace {

constexpr int kFormatS16 = 1;
constexpr int kFormatFloat = 3;

// The level window is process-wide: every microphone row adds to it.
struct LevelWindow {
  int sum = 0;
  int counter = 0;
  int last_format = -1;
};

LevelWindow& Window() {
  static LevelWindow window;
  return window;
}

// Root mean square of the frame's samples (float samples times 100); 0 for
// other formats and for a frame without samples.
double Loudness(const virtual_device::IAudioFrame& frame, int format) {
  const uint8_t* data = frame.GetData();
  const uint64_t bytes = frame.GetSize();
  double sum = 0.0;
  uint64_t n = 0;
  if (format == kFormatFloat) {
    n = bytes / sizeof(float);
    for (uint64_t i = 0; i < n; ++i) {
      float sample;
      std::memcpy(&sample, data + i * sizeof(float), sizeof(float));
      sum += sample * sample;
    }
    return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n)) * 100.0;
  }
  if (format == kFormatS16) {
    n = bytes / sizeof(int16_t);
    for (uint64_t i = 0; i < n; ++i) {
      int16_t sample;
      std::memcpy(&sample, data + i * sizeof(int16_t), sizeof(int16_t));
      sum += static_cast<int>(sample) * static_cast<int>(sample);
    }
    return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
  }
  return 0.0;
}

// Truncates toward zero; a value that is not finite or leaves int's range
// gives 0 rather than an undefined conversion.
int ToLevel(double value) {
  if (!std::isfinite(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()) ||
      value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return 0;
  }
  return static_cast<int>(value);
}

}  // namespace

MicrophoneControlWidget::MicrophoneControlWidget(QWidget* parent)
    : QWidget(parent), ui_(new Ui::MicrophoneControlWidget) {
  peak_ = 0.0;
  opend_ = false;
  ui_->setupUi(this);
  // The switch shows no text of its own.
  ui_->switch_btn->setAccessibleName(tr("Microphone switch"));
  level_bar_ = ui_->level_bar;
  Toggled(false);
  connect(ui_->switch_btn, &QPushButton::clicked, this, [this] { emit MicToggleClicked(!opend_); });
}

MicrophoneControlWidget::~MicrophoneControlWidget() { delete ui_; }

void MicrophoneControlWidget::Toggled(bool open) {
  opend_ = open;
  peak_ = 0.0;
  ui_->level->setVisible(open);
  setFixedHeight(static_cast<int>(ScaleCache() * (open ? 96 : 48) + 0.5));
  ui_->switch_btn->setProperty("opend", open);
  style()->unpolish(this);
  style()->unpolish(ui_->switch_btn);
  style()->polish(this);
  style()->polish(ui_->switch_btn);
  repaint();
}

void MicrophoneControlWidget::DataUpdate(std::shared_ptr<virtual_device::IAudioFrame> frame) {
  if (!frame) return;
  LevelWindow& window = Window();
  const int format = frame->GetFormat().formatType;
  double loudness = Loudness(*frame, format);
  // Samples of any value come from outside: an overflowing square adds nothing.
  if (!std::isfinite(loudness)) loudness = 0.0;
  const double sum = static_cast<double>(window.sum) + loudness;
  window.sum = sum >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(sum);
  UpdateMaximum(format, 2.0 * static_cast<double>(window.sum));
  if (window.counter >= 2) {
    window.counter = 0;
    const float db = 20.0f * std::log10(static_cast<float>(window.sum));
    level_bar_->SetLevel(ToLevel(static_cast<double>(db) / peak_ * 10.0));
    window.sum = 0;
  }
  ++window.counter;
}

void MicrophoneControlWidget::UpdateMaximum(int format, double value) {
  LevelWindow& window = Window();
  if (peak_ > value && format == window.last_format) return;
  window.last_format = format;
  if (value > peak_) peak_ = value;
  if (format == kFormatFloat && peak_ > 100.0) {
    peak_ = 100.0;
  } else if (format == kFormatS16 && peak_ > kMaxS16Value) {
    peak_ = kMaxS16Value;
  }
}

void MicrophoneControlWidget::ResetLevelWindow() { Window() = LevelWindow{}; }

void MicrophoneControlWidget::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}
