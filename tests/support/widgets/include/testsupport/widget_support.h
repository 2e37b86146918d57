// Helpers of the widget tests: screenshots, style-sheet rules and the font.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>
#include <utility>
#include <vector>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class QColor;
class QFont;
class QImage;
class QLabel;
class QWidget;

namespace testsupport {

// Writes the widget's grab to <build>/screenshots/<label>/<name>.png; false
// when it cannot. Tests never depend on the file.
bool SaveScreenshot(QWidget* widget, const QString& label, const QString& name);
// The same for a picture the test took itself (a grab of the screen).
bool SaveScreenshot(const QImage& picture, const QString& label, const QString& name);

struct StyleRule {
  QString selector;
  QString property;
  QString value;
};

// The declarations of a style sheet, one per property, in order; comments
// dropped, whitespace around each part trimmed.
std::vector<StyleRule> StyleRules(const QString& sheet);
// The last value of the property under that selector; a null string when absent.
QString StyleValue(const QString& sheet, const QString& selector, const QString& property);

// Takes the program's resources away while it lives, with an optional
// replacement .rcc registered in their place; they come back when it ends,
// also when a test fails.
class AppResourcesGone {
 public:
  explicit AppResourcesGone(const QString& replacement = QString());
  ~AppResourcesGone();
  AppResourcesGone(const AppResourcesGone&) = delete;
  AppResourcesGone& operator=(const AppResourcesGone&) = delete;
  bool registered() const { return registered_; }

 private:
  QString replacement_;
  bool registered_ = false;
};

// The first and last columns of the picture holding a pixel other than the
// background: where a drawn text's ink starts and ends; {-1, -1} when none.
std::pair<int, int> InkColumns(const QImage& picture, const QColor& background);

// Loads each picture (a failure for one that cannot be read or has no alpha
// channel) and fails for any two that are alike; the images in ARGB32, in order.
std::vector<QImage> LoadDistinctPictures(const std::vector<QString>& paths);

// The visible labels and read-only text boxes under root whose text does not
// show whole: a wrapped label or a text box lower than its text needs at its
// width, an unwrapped label narrower than its text, or one whose text reaches
// outside a parent. One line each; empty when all fit.
QStringList CutTexts(const QWidget* root);

// CutTexts, and also the visible buttons whose text (with its icon) is wider
// than the button and the list rows whose text is wider than the row (in a
// list that wraps: a line wider than the row, or lines higher than it). A
// label that elides must end in "…" and carry its whole text as the tool tip
// of itself or of an ancestor within root.
QStringList CutControlTexts(const QWidget* root);

// The visible controls under root that lie over one another: buttons, lists,
// text fields and the banners and panels named in `panels` (object names),
// each pair whose rectangles in root intersect while neither holds the
// other. One line each; empty when none does.
QStringList OverlappingControls(const QWidget* root, const QStringList& panels = {});

// The texts CutControlTexts looks at, one per visible widget or row.
QStringList ControlTexts(const QWidget* root);

// SaveScreenshot of a dialog, and a test failure for each of its texts that
// CutTexts finds cut. True when the texts fit.
bool SaveDialogScreenshot(QWidget* dialog, const QString& label, const QString& name);

// The characters a label shows of its text: the text itself when Qt takes
// it as plain, the rendered characters when it takes it as rich text.
QString ShownText(const QLabel* label);
// The same for a tooltip of that text (Qt decides as for an automatic label).
QString ShownToolTip(const QString& tip);

// The characters of text that the font, with the fallbacks the font
// database gives it, draws as the missing-glyph box; empty when all have
// glyphs.
QString BoxedCharacters(const QString& text, const QFont& font);

// Fails the running test on each of Qt's animation warnings
// (testsupport/qt_warnings.h), passing every message on as before. The
// widget tests' main installs it; the processes a test forks keep it.
void FailOnQtAnimationWarnings();

// Registers DejaVu Sans and makes it the application font, so text metrics
// agree across machines. Needs the QApplication.
void UseTestFont();

}  // namespace testsupport
