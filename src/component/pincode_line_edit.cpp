#include "component/pincode_line_edit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStyleHints>
#include <QTimer>

#include "component/button/color_series.h"
#include "component/button/style_template.h"
#include "utils/app_utils.h"

namespace {

constexpr int kPlaceholderPixelSize = 18;
constexpr int kCodePixelSize = 24;
// Half of Qt's default flash time, for systems that switch blinking off.
constexpr int kFallbackBlinkMs = 500;

const char kStyle[] =
    "QLineEdit {"
    " selection-background-color: rgba(0, 0, 0, 0);"
    " border: \"none\";"
    " background-color: transparent;"
    " font-size: 18px;"
    " color: white;"
    " selection-color: white;"
    " outline: none;"
    "}";

// int(-5 x scale + 0.5): -4 at scale 1.0.
int CaretLeftShift() { return static_cast<int>(-5 * ScaleCache() + 0.5); }

}  // namespace

const QString PincodeLineEdit::kSpliteString = QStringLiteral(" ");

int PincodeLineEdit::CustomLineEditProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                                           const QWidget* widget) const {
  if (metric == QStyle::PM_TextCursorWidth) return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

PincodeLineEdit::PincodeLineEdit(QWidget* parent) : QLineEdit(parent) {
  qRegisterMetaType<PincodeLineEdit::CompleteWay>("CompleteWay");
  connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
    cursor_phase_ = true;
    emit pincodeInputChange(GetOriginPincode(text()), kCompleteNone);
  });
  InitCursor();
  setFocusPolicy(Qt::ClickFocus);
  setAlignment(Qt::AlignHCenter);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setStyleSheet(QString::fromLatin1(kStyle));
}

PincodeLineEdit::~PincodeLineEdit() {
  // The style-sheet style keeps a plain pointer to its base: detach first.
  setStyle(nullptr);
  delete proxy_style_;
}

void PincodeLineEdit::InitCursor() {
  proxy_style_ = new CustomLineEditProxyStyle();
  setStyle(proxy_style_);
  cursor_phase_ = false;
  blink_timer_ = new QTimer(this);
  const int half = QApplication::styleHints()->cursorFlashTime() / 2;
  // A flash time of 0 (blinking off) would make a timer that never rests.
  blink_timer_->setInterval(half > 0 ? half : kFallbackBlinkMs);
  connect(blink_timer_, &QTimer::timeout, this, &PincodeLineEdit::OnUpdateCursorRectChanged);
  blink_timer_->start();
}

void PincodeLineEdit::SetRegExp(const QString& pattern) {
  setValidator(new QRegExpValidator(QRegExp(pattern, Qt::CaseSensitive), this));
}

QString PincodeLineEdit::GetPincode() { return GetOriginPincode(text()); }

QString PincodeLineEdit::GetOriginPincode(const QString& text) {
  QString origin = text;
  return origin.remove(kSpliteString, Qt::CaseSensitive);
}

QString PincodeLineEdit::GetPincodeFormat(const QString& text) {
  QString format = text;
  format.remove(QRegExp(QStringLiteral("\\s")));
  for (int n = format.length(); n >= 2; --n) format.insert(n - 1, kSpliteString);
  return format;
}

void PincodeLineEdit::OnUpdateCursorRectChanged() {
  cursor_phase_ = !cursor_phase_;
  update(cursorRect().adjusted(CaretLeftShift(), 0, component::Scaled(2), 0));
  update();
  emit focusChange(hasFocus());
}

void PincodeLineEdit::OnTextEditChanged(const QString& text) {
  Q_UNUSED(text);
  cursor_phase_ = true;
}

bool PincodeLineEdit::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::KeyPress: {
      // QWidget::event moves the focus on Tab before keyPressEvent sees it.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab && !complete_pincode_.isEmpty()) {
        keyPressEvent(key);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::event(event);
}

void PincodeLineEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool completes =
      key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  if (!completes || complete_pincode_.isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (complete_way_ == kCompleteBeacon) {
    event_report_.PincodeCompletion(event::kDiscoveryBeacon);
  } else if (complete_way_ == kCompleteMdns) {
    event_report_.PincodeCompletion(event::kDiscoveryMdns);
  }
  setText(complete_pincode_);
  emit pincodeInputChange(text(), complete_way_);
  event->accept();
}

QFont PincodeLineEdit::CodeFont() const {
  QFont code = font();
  code.setPixelSize(component::Scaled(kCodePixelSize));
  code.setWeight(QFont::Bold);
  return code;
}

void PincodeLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  if (text().isEmpty() && !hasFocus()) {
    DrawPlaceHolderText(painter);
  } else {
    DrawPincode(painter);
  }
  DrawCursor(painter);
}

void PincodeLineEdit::DrawPlaceHolderText(QPainter& painter) {
  QFont placeholder = font();
  placeholder.setPixelSize(component::Scaled(kPlaceholderPixelSize));
  const QFontMetrics fm(placeholder);
  painter.save();
  painter.setFont(placeholder);
  painter.setPen(QColor(QStringLiteral("#4D000000")));
  const int y0 = (height() - fm.height()) / 2;
  painter.drawText(QRect(0, y0, width(), height()), Qt::AlignLeft | Qt::AlignTop, tr("Please enter pincode"));
  painter.restore();
}

void PincodeLineEdit::DrawPincode(QPainter& painter) {
  const QFont code = CodeFont();
  const QFontMetrics fm(code);
  const QString typed = GetPincodeFormat(text().toUpper());
  const QString suggested = GetPincodeFormat(complete_pincode_);
  const int y0 = (height() - fm.height()) / 2;
  painter.save();
  painter.setFont(code);
  painter.setPen(QColor(QStringLiteral("#4981f2")));
  painter.drawText(QRect(0, y0, width(), height()), Qt::AlignLeft | Qt::AlignTop, typed);
  if (!suggested.isEmpty()) {
    painter.setOpacity(0.2);
    painter.drawText(QRect(fm.horizontalAdvance(typed), y0, width(), height()), Qt::AlignLeft | Qt::AlignTop,
                     suggested.mid(typed.length()));
  }
  painter.restore();
}

void PincodeLineEdit::DrawCursor(QPainter& painter) {
  const QFontMetrics fm(CodeFont());
  const QString upper = text().toUpper();
  const QString typed = GetPincodeFormat(upper);
  QString tail = GetPincodeFormat(upper.mid(cursorPosition()));
  if (tail != typed && !tail.isEmpty()) tail += kSpliteString;
  const int x = (!typed.isEmpty() && cursorPosition() != 0)
                    ? fm.horizontalAdvance(typed) + fm.horizontalAdvance(kSpliteString) - fm.horizontalAdvance(tail)
                    : 0;
  if (!hasFocus() || !cursor_phase_) return;
  const QRect rect = cursorRect();
  int left = 0;
  int right = 0;
  if (!text().isEmpty()) {
    left = x + CaretLeftShift();
    right = left + component::Scaled(2) + 9;
  } else {
    left = x;
    right = left + component::Scaled(2) - 1;
  }
  painter.fillRect(QRect((left + right) / 2, rect.top(), component::Scaled(2), rect.height()), kBlueSeries.normal);
}
