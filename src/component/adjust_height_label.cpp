#include "component/adjust_height_label.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>
#include <cmath>

#include "utils/app_utils.h"

namespace {

constexpr int kDefaultWidth = 330;

int DefaultWidth() { return static_cast<int>(ScaleCache() * kDefaultWidth + 0.5); }

}  // namespace

AdjustHeightLabel::AdjustHeightLabel(QWidget* parent) : QTextEdit(parent) {
  setTextInteractionFlags(Qt::NoTextInteraction);
  setMinimumWidth(DefaultWidth());
  setMaximumWidth(DefaultWidth());
  QPalette pal = palette();
  pal.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
  pal.setBrush(QPalette::All, QPalette::Text, QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern));
  setPalette(pal);
  document()->setDocumentMargin(0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(
      document(), &QTextDocument::contentsChanged, this,
      // Rounded up: a fraction of a line cut off is a clipped last line.
      [this] { setFixedHeight(static_cast<int>(std::ceil(document()->size().height()))); }, Qt::DirectConnection);
  document()->setTextWidth(ScaleRadius(kDefaultWidth));
}

AdjustHeightLabel::~AdjustHeightLabel() = default;

int AdjustHeightLabel::GetTextEditHeight() { return static_cast<int>(document()->size().height()); }

void AdjustHeightLabel::SetText(const QString& text, Qt::AlignmentFlag alignment) {
  setText(text);
  setAlignment(alignment);
}

void AdjustHeightLabel::SetHtml(const QString& html) { setHtml(html); }

void AdjustHeightLabel::SetCursor(const QCursor& cursor) {
  setCursor(cursor);
  if (viewport()) viewport()->setCursor(cursor);
}

void AdjustHeightLabel::CheckMaxWidth(int width) {
  const int default_width = DefaultWidth();
  const int current = maximumWidth();
  if (current > width) {
    SetLabelWidth(width);
  } else if (current < default_width && default_width <= width) {
    SetLabelWidth(default_width);
  }
}

void AdjustHeightLabel::SetLabelWidth(int width) {
  setMinimumWidth(width);
  setMaximumWidth(width);
  document()->setTextWidth(width);
}

void AdjustHeightLabel::wheelEvent(QWheelEvent* event) { event->ignore(); }
