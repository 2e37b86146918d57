// A check box made of an indicator and a separate label; indicator images
// and sizes, label font size and colours come from the ":/qss/check_box.qss"
// template. A press on the label toggles the indicator.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "component/button/color_series.h"

class Ui_CheckBox;

class CheckBox : public QWidget {
  Q_OBJECT

 public:
  explicit CheckBox(QWidget* parent = nullptr);
  ~CheckBox() override;

  void SetIndicate(const QUrl& checked_image, const QUrl& unchecked_image, const QSize& checked_size,
                   const QSize& unchecked_size);
  // Only the font's pixel size is used; a point-sized font gives 14 px.
  void SetText(const QString& text, const QFont& font, const ColorSeries& colors);
  void UpdateText(const QString& text);
  void SetChecked(bool checked);
  bool IsChecked() const;

 signals:
  void Toggled(bool checked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateStyle();

  QSize unchecked_size_;
  QSize checked_size_;
  QUrl checked_image_;
  QUrl unchecked_image_;
  QString text_;
  QFont font_;
  ColorSeries colors_ = kBlueSeries;
  Ui_CheckBox* ui_ = nullptr;
};
