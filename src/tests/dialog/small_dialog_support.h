// Shared pieces of the small dialogs' tests: each case runs in a child
// process with its own application, home and settings, in a chosen
// interface language.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QVBoxLayout;

namespace dialogtest {

constexpr int kWait = 10000;
// How long a window may take to be exposed after its show, on a loaded
// machine (times the sanitizers' factor): the wait ends once it is.
constexpr int kShowWait = 60000;

struct ChildOptions {
  std::string lang = "en";
  // Extra variables for the child.
  std::map<std::string, std::optional<std::string>> env;
  // Written to the settings file before the application starts.
  std::string settings_ini;
};

// Runs body in a child with a QApplication (resources, test font, the
// interface translation installed); fails the case when the child fails.
// The child's home is <temp>/home; body gets the temporary folder.
void InChild(const ChildOptions& options, const std::function<void(const std::string& dir)>& body);
inline void InChild(const std::function<void(const std::string& dir)>& body) { InChild(ChildOptions{}, body); }

// The frame's texts, buttons and close button.
QString Title(QWidget& dialog);
QString Description(QWidget& dialog);
QPushButton* MainButton(QWidget& dialog);
QPushButton* MinorButton(QWidget& dialog);
QPushButton* CloseButton(QWidget& dialog);
QVBoxLayout* ContentLayout(QWidget& dialog);

// Shows the window and waits until it is exposed (up to kShowWait).
bool ShowAndWait(QWidget& widget);

// Runs the event loop until pred holds, up to ms; false when it did not.
bool Turn(const std::function<bool()>& pred, int ms = kWait);
// Runs the event loop for ms, for checks that something did not happen.
void Settle(int ms = 300);

// Lines of this process's log holding the text, counted from the start.
size_t LogCount(const std::string& text);

// The settings file the child's Setting writes.
QString SettingsFile();

}  // namespace dialogtest
