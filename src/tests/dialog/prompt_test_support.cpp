#include "dialog/prompt_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <string>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"

static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace prompttest {

void InChild(const std::function<void()>& body) {
  testsupport::TempDir dir("prompt");
  ASSERT_FALSE(dir.path().empty());
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) {
    ::mkdir((dir.path() + sub).c_str(), 0700);
  }
  const auto result = testsupport::RunInChild({{"HOME", dir.path() + "/home"},
                                               {"XDG_DATA_HOME", dir.path() + "/data"},
                                               {"XDG_CONFIG_HOME", dir.path() + "/config"},
                                               {"XDG_CACHE_HOME", dir.path() + "/cache"},
                                               {"TMPDIR", dir.path() + "/tmp"},
                                               {"PLATFORM_SYSTEM_VERSION", std::string("14.0.0")},
                                               {"QT_QPA_PLATFORM", std::string("offscreen")},
                                               {"DISPLAY", std::nullopt}},
                                              [&] {
                                                RegisterAppResources();
                                                int argc = 1;
                                                char name[] = "corvane_prompt_dialog_test";
                                                char* argv[] = {name, nullptr};
                                                QApplication app(argc, argv);
                                                testsupport::UseTestFont();
                                                body();
                                              });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

QString RecordingTranslator::translate(const char* context, const char* source, const char*, int) const {
  seen_.insert(qMakePair(QString::fromLatin1(context), QString::fromUtf8(source)));
  return QString();
}

bool RecordingTranslator::Seen(const char* context, const QString& source) const {
  return seen_.contains(qMakePair(QString::fromLatin1(context), source));
}

QVBoxLayout* ContentLayout(QWidget& dialog) {
  auto* widget = dialog.findChild<QWidget*>(QStringLiteral("widget"));
  return widget ? qobject_cast<QVBoxLayout*>(widget->layout()) : nullptr;
}

QWidget* ContentWidget(QWidget& dialog, int index) {
  QVBoxLayout* layout = ContentLayout(dialog);
  if (!layout || index >= layout->count()) return nullptr;
  return layout->itemAt(index)->widget();
}

QString PlainText(const QLabel* label) {
  QTextDocument doc;
  doc.setHtml(label->text());
  return doc.toPlainText();
}

}  // namespace prompttest

// Our own main: each case makes its application in a child.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
