// The file-share page: sends the files taken from its drop zone to the
// connected receiver (after a code when the receiver asks for one), accepts
// or rejects the receiver's files, and shows every refusal and error.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

#include "controller/service_class.h"
#include "event_report/fileshare_event_report.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "orrin/listener/file_receiver_listener.h"

class Controller;
class UninterruptDialog;

namespace Ui {
class FileSharePage;
}

class FileSharePage : public QWidget {
  Q_OBJECT

 public:
  explicit FileSharePage(QWidget* parent = nullptr);
  ~FileSharePage() override;

  void SetController(QSharedPointer<Controller> controller);
  // The offer banner's line on what is offered: one file's name and size, or
  // the count and total size of several.
  static QString OfferText(const std::vector<kvs::utils::FileInfo>& files);

 public slots:
  void OnRecvScreenShot(QString filepath);
  void OnOpenScreenShot();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void OnError(QString file, int code, bool is_send);

 private:
  friend class MainWindowTestPeer;  // tests only

  void InitUI();
  void InitSlots();
  void OnServiceInitSuccess(ServiceClass service_class);
  void OnVexaConnected(int result);
  void OnAddFiles(const QList<QUrl>& urls);
  void OnCodeDilogInputChanged(const QString& code);
  void OnCodeCheckResult(bool ok);
  void OnCodeCheckTimeout();
  void OnCodeDilogClosed();
  void SendFiles();
  void OnAcceptConfirmed(const std::vector<std::string>& accepted);
  void OnProgressUpdated(const QString& file, double fraction);
  void OnSendStateChanged(const QString& file, int state);
  void OnSendStopped();
  void OnSendError(const QString& file, int code);
  void OnAcceptRequest(const std::vector<kvs::utils::FileInfo>& files);
  void RefreshReceiveDialogStatus();
  void OnUserAgreenRecive(const std::vector<kvs::utils::FileInfo>& files, bool agree);
  void OnReciveStateChanged(const QString& file, int state, const QString& saved_path);
  void OnReceiveError(const QString& file, int code);
  int GetFileSizeOnReceiverFileList(const std::string& file) const;
  void OnCancleClicked(const QString& path, bool is_send);
  void OnConnectedChanged(bool connected);
  void ShowFailure(const QString& description);

  InterruptWidgetDialog fail_dialog_;
  CodeVerifyDialog code_dialog_;
  Ui::FileSharePage* ui_;
  QSharedPointer<Controller> controller_;
  QString remote_device_name_;
  QString save_dir_;
  std::vector<std::string> pending_;
  std::vector<kvs::utils::FileInfo> offered_;
  event::FileshareEventReport report_;
  QDateTime send_start_;
  UninterruptDialog* receive_dialog_ = nullptr;
};
