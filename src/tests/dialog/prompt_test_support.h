// Shared by the prompt-dialog tests: each case in a child process with its
// own application, fresh home and XDG folders; a translator that records
// what was asked of it; readers of the frame's items.
#pragma once

#include <QSet>
#include <QString>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <utility>

class QWidget;
class QLabel;

namespace prompttest {

constexpr int kWait = 10000;

// The body runs in a forked child under a QApplication (offscreen, test font,
// the program's resources); the case fails when the child does.
void InChild(const std::function<void()>& body);

// Answers nothing (the source text stays) and keeps each (context, source).
class RecordingTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
  bool Seen(const char* context, const QString& source) const;

 private:
  mutable QSet<QPair<QString, QString>> seen_;
};

QVBoxLayout* ContentLayout(QWidget& dialog);
// The widget at that index of "content_layout"; null when the item is none.
QWidget* ContentWidget(QWidget& dialog, int index);
// What a rich-text label shows, as plain text.
QString PlainText(const QLabel* label);

template <typename T>
T* Child(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace prompttest
