#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QGlyphRun>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "testsupport/widget_support.h"

namespace testsupport {

namespace {

QString Rendered(const QString& text, bool rich) {
  if (!rich) return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

QString Describe(const QWidget* widget, const QString& text, const QSize& needed, const QSize& has) {
  return QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
      .arg(widget->objectName(), text)
      .arg(needed.width())
      .arg(needed.height())
      .arg(has.width())
      .arg(has.height());
}

// The columns a label's plain text takes inside it, over the label's height
// (a line box is taller than the glyphs); its whole rectangle for rich text.
QRect TextRect(const QLabel* label) {
  const Qt::TextFormat format = label->textFormat();
  if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(label->text()))) return label->rect();
  const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
  const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
  return QRect(text.left(), 0, text.width(), label->height());
}

// The rectangle (in the widget) stays inside each of the widget's parents up
// to the root.
bool InsideParents(const QWidget* widget, QRect rect, const QWidget* root) {
  for (const QWidget* w = widget; w != root && w->parentWidget(); w = w->parentWidget()) {
    rect.translate(w->pos());
    if (!w->parentWidget()->rect().contains(rect)) return false;
  }
  return true;
}

}  // namespace

QStringList CutTexts(const QWidget* root) {
  QStringList cut;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(root) || label->text().isEmpty()) continue;
    if (label->wordWrap()) {
      const int needed = label->heightForWidth(label->width());
      if (needed > label->height()) cut << Describe(label, label->text(), {label->width(), needed}, label->size());
    } else {
      // The text within the label's width; one of several lines, within its
      // height too (a single line's box is taller than its glyphs).
      const QSize needed = label->sizeHint();
      const bool lines = label->text().contains(QLatin1Char('\n')) ||
                         label->text().contains(QLatin1String("<br"), Qt::CaseInsensitive);
      if (needed.width() > label->width() || (lines && needed.height() > label->height()))
        cut << Describe(label, label->text(), needed, label->size());
    }
    if (!InsideParents(label, TextRect(label), root))
      cut << label->objectName() + QStringLiteral(" reaches outside its parent");
  }
  // Read-only text boxes (or boxes taking no input) used as multi-line labels:
  // their text, laid out at the viewport's width, must not need a scroll nor
  // lose its last line below the box.
  for (const QTextEdit* box : root->findChildren<QTextEdit*>()) {
    const bool label_like = box->isReadOnly() || box->textInteractionFlags() == Qt::NoTextInteraction;
    if (!box->isVisibleTo(root) || !label_like || box->document()->isEmpty()) continue;
    const QSize has = box->viewport()->size();
    std::unique_ptr<QTextDocument> laid_out(box->document()->clone());
    laid_out->setTextWidth(has.width());
    const QSizeF needed = laid_out->size();
    if (qCeil(needed.height()) > has.height() || box->verticalScrollBar()->maximum() > 0) {
      cut << Describe(box, box->toPlainText(), {qCeil(needed.width()), qCeil(needed.height())}, has);
    }
    if (!InsideParents(box, box->rect(), root))
      cut << box->objectName() + QStringLiteral(" reaches outside its parent");
  }
  return cut;
}

namespace {

constexpr QChar kEllipsis(0x2026);

// The tool tip of the widget or its nearest ancestor within root that has one.
QString ToolTipOf(const QWidget* widget, const QWidget* root) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (!w->toolTip().isEmpty()) return w->toolTip();
    if (w == root) break;
  }
  return QString();
}

// A button's text without its mnemonic marks.
QString ButtonText(const QAbstractButton* button) {
  QString text = button->text();
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

}  // namespace

QStringList CutControlTexts(const QWidget* root) {
  QStringList cut = CutTexts(root);
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(root) || !label->text().endsWith(kEllipsis)) continue;
    const QString tip = ToolTipOf(label, root);
    const QString shown = label->text().chopped(1);
    const QString whole = ShownToolTip(tip);
    if (tip.isEmpty() || !whole.startsWith(shown) || whole == label->text())
      cut << label->objectName() + QStringLiteral(" \"") + label->text() + QStringLiteral("\" elides without its whole text as tool tip");
  }
  for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(root) || button->text().isEmpty()) continue;
    const QString text = ButtonText(button);
    int needed = QFontMetrics(button->font()).horizontalAdvance(text);
    if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int has = button->contentsRect().width() - 2 * frame;
    if (needed > has) cut << Describe(button, text, {needed, button->height()}, {has, button->height()});
  }
  for (const QListWidget* list : root->findChildren<QListWidget*>()) {
    if (!list->isVisibleTo(root)) continue;
    if (list->horizontalScrollBar()->isVisibleTo(root))
      cut << list->objectName() + QStringLiteral(" scrolls sideways");
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      if (item->isHidden() || item->text().isEmpty()) continue;
      const QRect row = list->visualItemRect(item);
      int needed = metrics.horizontalAdvance(item->text());
      if (!item->icon().isNull()) needed += list->iconSize().width() + 4;
      // The row's text starts after the item's margin (3 px in Qt's styles).
      const int has = std::min(row.right(), list->viewport()->width()) - row.left() - 6;
      if (list->wordWrap() && item->icon().isNull()) {
        // A wrapping list: every line within the row, all of them within its height.
        const QRect text = metrics.boundingRect(QRect(0, 0, has, 100000), Qt::TextWordWrap, item->text());
        if (text.width() > has || text.height() > row.height())
          cut << Describe(list, item->text(), text.size(), {has, row.height()});
        continue;
      }
      // A row the view elides shows its whole text as its tool tip.
      const bool elided_with_tip = list->textElideMode() != Qt::ElideNone && !list->wordWrap() &&
                                   ShownToolTip(item->toolTip()) == item->text();
      if (needed > has && !elided_with_tip)
        cut << Describe(list, item->text(), {needed, row.height()}, {has, row.height()});
    }
  }
  return cut;
}

QStringList OverlappingControls(const QWidget* root, const QStringList& panels) {
  std::vector<std::pair<const QWidget*, QRect>> controls;
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || w->isWindow() || w->width() <= 0 || w->height() <= 0) continue;
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
                         qobject_cast<const QLineEdit*>(w) || panels.contains(w->objectName());
    if (!control) continue;
    // The part of it its parents let show.
    QRect shown(w->mapTo(root, QPoint()), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
      shown &= QRect(p->mapTo(root, QPoint()), p->size());
    }
    if (!shown.isEmpty()) controls.emplace_back(w, shown);
  }
  QStringList over;
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const QWidget* a = controls[i].first;
      const QWidget* b = controls[j].first;
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      const QRect both = controls[i].second & controls[j].second;
      if (both.isEmpty()) continue;
      over << QStringLiteral("%1 and %2 overlap in %3 x %4 at %5,%6")
                  .arg(a->objectName(), b->objectName())
                  .arg(both.width())
                  .arg(both.height())
                  .arg(both.x())
                  .arg(both.y());
    }
  }
  return over;
}

QStringList ControlTexts(const QWidget* root) {
  QStringList texts;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (label->isVisibleTo(root) && !label->text().isEmpty()) texts << ShownText(label);
  }
  for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(root) && !button->text().isEmpty()) texts << ButtonText(button);
  }
  for (const QListWidget* list : root->findChildren<QListWidget*>()) {
    if (!list->isVisibleTo(root)) continue;
    for (int i = 0; i < list->count(); ++i) {
      if (!list->item(i)->isHidden() && !list->item(i)->text().isEmpty()) texts << list->item(i)->text();
    }
  }
  return texts;
}

bool SaveDialogScreenshot(QWidget* dialog, const QString& label, const QString& name) {
  SaveScreenshot(dialog, label, name);
  const QStringList cut = CutTexts(dialog);
  for (const QString& line : cut)
    ADD_FAILURE() << label.toStdString() << "/" << name.toStdString() << ": " << line.toStdString();
  return cut.isEmpty();
}

QString BoxedCharacters(const QString& text, const QFont& font) {
  QString boxed;
  const QVector<uint> points = text.toUcs4();
  for (uint point : points) {
    const QString one = QString::fromUcs4(&point, 1);
    if (one.trimmed().isEmpty()) continue;
    QTextLayout layout(one, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool box = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      // Glyph 0 is every font's missing-glyph box.
      for (quint32 glyph : run.glyphIndexes()) box = box || glyph == 0;
    }
    if (box) boxed += one;
  }
  return boxed;
}

QString ShownText(const QLabel* label) {
  const Qt::TextFormat format = label->textFormat();
  return Rendered(label->text(),
                  format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(label->text())));
}

QString ShownToolTip(const QString& tip) { return Rendered(tip, Qt::mightBeRichText(tip)); }

}  // namespace testsupport
