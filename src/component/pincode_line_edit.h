// The connect-code field: a line edit whose own text is invisible and which
// paints the code itself (large blue characters with a space between each
// two, the greyed rest of a suggested code, a placeholder and its own
// blinking caret). Tab, Return, Enter or Space accept a suggestion.
#pragma once

#include <QLineEdit>
#include <QMetaType>
#include <QProxyStyle>
#include <QString>

#include "event_report/near_device_event_report.h"

class QPainter;
class QTimer;

class PincodeLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum CompleteWay : int32_t { kCompleteNone = 0, kCompleteMdns = 1, kCompleteBeacon = 2 };
  Q_ENUM(CompleteWay)

  // Gives the native caret no width, so only the painted one shows.
  class CustomLineEditProxyStyle : public QProxyStyle {
   public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
  };

  // The group separator of the displayed code.
  static const QString kSpliteString;

  explicit PincodeLineEdit(QWidget* parent = nullptr);
  ~PincodeLineEdit() override;

  // Case-sensitive; refused keys change nothing.
  void SetRegExp(const QString& pattern);
  // An empty code removes the suggestion.
  void SetCompletePincode(const QString& code, CompleteWay way) {
    complete_pincode_ = code;
    complete_way_ = way;
  }
  QString GetPincode();
  static QString GetOriginPincode(const QString& text);
  // Whitespace removed, then one separator between each two characters.
  static QString GetPincodeFormat(const QString& text);

 signals:
  void pincodeInputChange(const QString& text, PincodeLineEdit::CompleteWay way);
  // At every blink, with the current focus state.
  void focusChange(bool focused);

 public slots:
  void OnUpdateCursorRectChanged();
  void OnTextEditChanged(const QString& text);

 protected:
  // Clicks never move the caret or select; everything else skips
  // QLineEdit::event (the field paints its own caret).
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void InitCursor();
  QFont CodeFont() const;
  void DrawPlaceHolderText(QPainter& painter);
  void DrawPincode(QPainter& painter);
  void DrawCursor(QPainter& painter);

  CustomLineEditProxyStyle* proxy_style_ = nullptr;
  QTimer* blink_timer_ = nullptr;
  bool cursor_phase_ = false;
  QString complete_pincode_;
  CompleteWay complete_way_ = kCompleteNone;
  event::NearDeviceEventReport event_report_;
};

Q_DECLARE_METATYPE(PincodeLineEdit::CompleteWay)
