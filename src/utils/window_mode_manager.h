// The window mode that the main window and the mini-mode bar share.
#pragma once

#include <QObject>

class WindowModeManager : public QObject {
  Q_OBJECT

 public:
  enum Mode { kMini = 0, kBig = 1 };
  Q_ENUM(Mode)

  explicit WindowModeManager(QObject* parent = nullptr) : QObject(parent) {}

  Mode GetMode() const { return mode_; }

 signals:
  void ModeChanged(WindowModeManager::Mode mode);
  void ShowBig();
  void ShowMini();

 private:
  Mode mode_ = kMini;
};
