#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>

#include "testsupport/qt_warnings.h"
#include "testsupport/widget_support.h"

namespace testsupport {

namespace {

QtMessageHandler g_previous = nullptr;

void FailOnAnimationWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const std::string text = message.toStdString();
  if (QtAnimationWarning(text)) ADD_FAILURE() << "Qt: " << text;
  if (g_previous) {
    g_previous(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

void FailOnQtAnimationWarnings() {
  const QtMessageHandler previous = qInstallMessageHandler(FailOnAnimationWarning);
  if (previous != FailOnAnimationWarning) g_previous = previous;
}

}  // namespace testsupport
