// A read-only QTextEdit used as a multi-line label: it wraps at a fixed
// width and its height follows the wrapped text.
#pragma once

#include <QTextEdit>

class AdjustHeightLabel : public QTextEdit {
  Q_OBJECT

 public:
  explicit AdjustHeightLabel(QWidget* parent = nullptr);
  ~AdjustHeightLabel() override;

  // The document's height at the current text width.
  int GetTextEditHeight();
  // Plain or rich text, as QTextEdit detects it: callers escape outside values.
  void SetText(const QString& text, Qt::AlignmentFlag alignment);
  void SetHtml(const QString& html);
  void SetCursor(const QCursor& cursor);
  // Fits the label into a container of that width; the height follows at
  // the next content change.
  void CheckMaxWidth(int width);
  // Fixes the width and lays the text out for it.
  void SetLabelWidth(int width);

 protected:
  // Left to the surrounding scroll area.
  void wheelEvent(QWheelEvent* event) override;
};
