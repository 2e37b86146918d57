// Stands in for the system browser: records each address the desktop
// services hand to it and logs a marker line.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace dialogtest {

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Registers itself for "https" (and "http") while it lives.
  UrlRecorder();
  ~UrlRecorder() override;

  QStringList urls;

 public slots:
  void Open(const QUrl& url);
};

}  // namespace dialogtest
