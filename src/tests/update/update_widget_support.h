// Shared pieces of the update prompt's tests: a recorder of the files handed
// to the desktop services, and the test peer that reaches the widget's
// service and progress handler.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QList>

#include "interrupt_dialog/update/update_service.h"
#include "interrupt_dialog/update/update_widget.h"

namespace updatetest {

// Stands in for the system's file handler while it lives.
class FileRecorder : public QObject {
  Q_OBJECT

 public:
  FileRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~FileRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls << url; }
};

}  // namespace updatetest

class UpdateWidgetTestPeer {
 public:
  static UpdateService& Service(UpdateWidget& widget) { return *widget.service_; }
  static void Progress(UpdateWidget& widget, long long value, long long total) {
    widget.OnDownloadProgress(value, total);
  }
};
