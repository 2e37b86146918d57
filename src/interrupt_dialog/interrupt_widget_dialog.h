// The common application-modal dialog: icon, title, description, a
// "Don't prompt again" check box and a main and a minor button inside the
// rounded frame. Subclasses and owners fill it through the setters and the
// form's widgets; the order of the items in "content_layout" is part of its
// interface (index 4, right under the title, takes extra widgets).
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

#include "component/button/color_series.h"
#include "component/movable_widget.h"

class InterruptWidgetBorder;
class QSpacerItem;
class Ui_InterruptWidgetDialog;

class InterruptWidgetDialog : public MovableWidget {
  Q_OBJECT

 public:
  explicit InterruptWidgetDialog(QWidget* parent = nullptr);
  ~InterruptWidgetDialog() override;

  // A resource path such as ":/image/x.png" wrapped in a QUrl works.
  void SetIconUrl(const QUrl& url);
  // Rich text when QTextEdit detects markup: callers escape outside values.
  void SetTitle(const QString& text);
  void SetDescription(const QString& text, Qt::AlignmentFlag align);
  void SetDescriptionHtml(const QString& html, Qt::AlignmentFlag align);
  // An empty text hides the button together with the gap above it.
  void SetMainButtonText(const QString& text, const QColor& textColor, const ColorSeries& series);
  void SetMinorButtonText(const QString& text, const QColor& textColor, const ColorSeries& series);
  void SetCheckboxVisiable(bool visible);
  bool IsChecked() const;
  // Re-fits the dialog to its size hint about 20 ms later.
  void UpdateSize();

 signals:
  void closeClicked();
  void mainBtnClicked();
  void minorBtnClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Re-centres the dialog at every show.
  void showEvent(QShowEvent* event) override;

  Ui_InterruptWidgetDialog* ui_ = nullptr;

 private:
  void InitUI();
  void InitConnection();
  void SetGap(QSpacerItem* spacer, int height);

  InterruptWidgetBorder* border_ = nullptr;
};

// Paints a 1-pixel rounded outline whose colour runs from white at the top
// to `color` at the bottom; call it from the widget's paint event.
void DrawGradienBorder(QWidget* widget, QColor color, unsigned int radius);
