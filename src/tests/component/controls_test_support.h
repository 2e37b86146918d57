// Helpers of the control tests: style values, own log lines, solid-colour
// picture files and the colour a widget paints.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QWidget;

namespace controls_test {

QString Value(const QWidget& widget, const QString& selector, const QString& property);
// Lines of the own log holding the text at that level ('E', 'I', 'D').
size_t LogLines(const std::string& text, char level);
bool WriteSolidPng(const QString& path, const QColor& color, const QSize& size = QSize(8, 8));
// The colour at the centre of the widget's grab.
QColor CenterColor(QWidget* widget);
// Qt's debug, warning and critical messages while the action runs.
QStringList QtMessages(const std::function<void()>& action);
// Shows the widget and waits until it is exposed and polished.
bool ShowAndWait(QWidget* widget);

}  // namespace controls_test
