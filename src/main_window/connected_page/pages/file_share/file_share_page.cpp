#include "main_window/connected_page/pages/file_share/file_share_page.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "component/button/color_series.h"
#include "controller/code_verify_client_service.h"
#include "controller/controller.h"
#include "controller/file_receiver_service.h"
#include "controller/file_sender_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/uninterrupt_dialog.h"
#include "kvlog/log_fmt.h"
#include "main_window/connected_page/pages/receiver_name.h"
#include "request/qstring_formatter.h"
#include "ui_file_share_page.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

constexpr int kSendTransferring = 1;
constexpr int kTransferSucceeded = 3;
constexpr uint32_t kFileVerifyByCode = 1;

std::string PathUtf8(const QString& text) { return text.toUtf8().toStdString(); }

qint64 LocalFileBytes(const QString& path) { return QFileInfo(path).size(); }

// The receiver announces the sizes: their sum must not wrap. A total past
// what a signed 64-bit byte count holds fits on no disk; nothing then.
std::optional<qint64> OfferedTotal(const std::vector<kvs::utils::FileInfo>& files) {
  constexpr uint64_t kMost = static_cast<uint64_t>(std::numeric_limits<qint64>::max());
  uint64_t total = 0;
  for (const kvs::utils::FileInfo& file : files) {
    if (file.size > kMost - total) return std::nullopt;
    total += file.size;
  }
  return static_cast<qint64>(total);
}

// An offered file's name as one safe line: the last part of the sender's
// path, control characters (newlines included) as spaces, at most kMostChars
// characters with the middle elided, isolated so right-to-left text keeps the
// line's order. Plain text: rich-text callers escape it.
QString OfferedName(const std::string& path) {
  constexpr int kMostChars = 120;
  QString name = QString::fromStdString(path);
  const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  if (slash >= 0 && slash + 1 < name.size()) name = name.mid(slash + 1);
  for (QChar& c : name) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      c = QLatin1Char(' ');
    }
  }
  name = name.simplified();
  if (name.size() > kMostChars) {
    const int head = kMostChars / 2 - 1;
    const int tail = kMostChars - head - 1;
    name = name.left(head) + QChar(0x2026) + name.right(tail);
  }
  return utils::Isolated(name);
}

// A byte count as one unbreakable run: the number never parts from its unit.
QString OfferedSize(qint64 bytes) {
  QString size = QLocale().formattedDataSize(bytes);
  size.replace(QLatin1Char(' '), QChar(QChar::Nbsp));
  return size;
}

}  // namespace

QString FileSharePage::OfferText(const std::vector<kvs::utils::FileInfo>& files) {
  if (files.empty()) return QString();
  const std::optional<qint64> total = OfferedTotal(files);
  const QString size = total ? OfferedSize(*total) : QString();
  if (files.size() == 1) {
    const QString name = OfferedName(files.front().file_path);
    return utils::DirectionMark() + (size.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, size));
  }
  return utils::DirectionMark() +
         tr("Files: %1 (%2)").arg(QLocale().toString(static_cast<qulonglong>(files.size())), size);
}

FileSharePage::FileSharePage(QWidget* parent) : QWidget(parent), ui_(new Ui::FileSharePage) {
  qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
  qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
  qRegisterMetaType<ServiceClass>("ServiceClass");
  ui_->setupUi(this);
  InitUI();
  InitSlots();
}

FileSharePage::~FileSharePage() { delete ui_; }

void FileSharePage::InitUI() {
  ui_->login->IniPosition(NotLoginWidget::kFileShare);
  receive_dialog_ = new UninterruptDialog(this);
  receive_dialog_->SetIcon(QStringLiteral(":/image/default_file_icon@2x.png"));
  receive_dialog_->SetSideMargin(static_cast<uint32_t>(30 * ScaleCache() + 0.5));
  RefreshReceiveDialogStatus();

  fail_dialog_.SetTitle(tr("files share fail"));
  fail_dialog_.SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  fail_dialog_.SetMainButtonText(tr("Got it"), Qt::white, kBlueSeries);
  fail_dialog_.SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  fail_dialog_.hide();
  QTimer::singleShot(0, this, [this] {
    ScaleWindow(&fail_dialog_);
    ScaleWindow(&code_dialog_);
  });
}

void FileSharePage::InitSlots() {
  DragArea* drag = ui_->file_drag;
  connect(
      drag, &DragArea::AddFilesByDrag, this,
      [this](const QList<QUrl>& urls) {
        report_.AddFileByDrag();
        OnAddFiles(urls);
      },
      Qt::QueuedConnection);
  connect(drag, &DragArea::Clicked, this, [this] { report_.AddFileByClick(); });
  connect(drag, &DragArea::AddFilesByDialog, this, &FileSharePage::OnAddFiles, Qt::QueuedConnection);
  connect(ui_->history, &HistoryList::Deleted, this, &FileSharePage::OnCancleClicked);
  connect(&fail_dialog_, &InterruptWidgetDialog::closeClicked, &fail_dialog_, &QWidget::hide);
  connect(&fail_dialog_, &InterruptWidgetDialog::mainBtnClicked, &fail_dialog_, &QWidget::hide);
  connect(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged, this, &FileSharePage::OnConnectedChanged,
          Qt::QueuedConnection);
}

void FileSharePage::SetController(QSharedPointer<Controller> controller) {
  if (controller_) disconnect(controller_.data(), nullptr, this, nullptr);
  controller_ = controller;
  if (!controller_) return;
  connect(controller_.data(), &Controller::ServiceInitSuccess, this, &FileSharePage::OnServiceInitSuccess);
  connect(controller_.data(), &Controller::Connected, this, &FileSharePage::OnVexaConnected);
}

void FileSharePage::OnRecvScreenShot(QString filepath) { ui_->history->PushCapture(filepath); }

void FileSharePage::OnOpenScreenShot() { ui_->history->SetFilter(QStringLiteral("image")); }

void FileSharePage::showEvent(QShowEvent* event) {
  receive_dialog_->UpdateSize();
  QWidget::showEvent(event);
}

void FileSharePage::resizeEvent(QResizeEvent* event) {
  if (receive_dialog_) receive_dialog_->UpdateSize();
  QWidget::resizeEvent(event);
}

void FileSharePage::OnServiceInitSuccess(ServiceClass service_class) {
  if (!controller_) return;
  switch (service_class) {
    case kFileSender: {
      KVLOGI(utils::kLogTag, "filesender service init success");
      std::shared_ptr<FileSenderService> sender = controller_->GetFileSenderService();
      if (!sender) {
        KVLOGE(utils::kLogTag, "file sender not found");
        return;
      }
      FileSenderService* s = sender.get();
      disconnect(s, nullptr, this, nullptr);
      connect(s, &FileSenderService::AcceptConfirmed, this, &FileSharePage::OnAcceptConfirmed, Qt::QueuedConnection);
      connect(s, &FileSenderService::ProgressUpdated, this, &FileSharePage::OnProgressUpdated, Qt::QueuedConnection);
      connect(s, &FileSenderService::StateChanged, this, &FileSharePage::OnSendStateChanged, Qt::QueuedConnection);
      connect(s, &FileSenderService::Stopped, this, &FileSharePage::OnSendStopped);
      connect(s, &FileSenderService::Errored, this, &FileSharePage::OnSendError);
      break;
    }
    case kCodeVerifyClient: {
      std::shared_ptr<CodeVerifyClientService> verify = controller_->GetCodeVerifyClientService();
      if (!verify) {
        KVLOGE(utils::kLogTag, "code verify not found");
        return;
      }
      disconnect(verify.get(), nullptr, this, nullptr);
      disconnect(&code_dialog_, nullptr, this, nullptr);
      connect(verify.get(), &CodeVerifyClientService::Checked, this, &FileSharePage::OnCodeCheckResult);
      connect(verify.get(), &CodeVerifyClientService::Timeout, this, &FileSharePage::OnCodeCheckTimeout);
      connect(&code_dialog_, &CodeVerifyDialog::closeClicked, this, &FileSharePage::OnCodeDilogClosed);
      connect(&code_dialog_, &CodeVerifyDialog::inputChanged, this, &FileSharePage::OnCodeDilogInputChanged);
      break;
    }
    case kFileReceiver: {
      KVLOGI(utils::kLogTag, "filereceiver service init success");
      std::shared_ptr<FileReceiverService> receiver = controller_->GetFileReceiverService();
      if (!receiver) {
        KVLOGE(utils::kLogTag, "file receiver not found");
        return;
      }
      save_dir_ = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
      KVLOGI(utils::kLogTag, "fileshare save dir: {}", save_dir_);
      receiver->SetSaveDir(PathUtf8(save_dir_));
      ui_->history->SetSaveDir(save_dir_);
      FileReceiverService* r = receiver.get();
      disconnect(r, nullptr, this, nullptr);
      connect(r, &FileReceiverService::AcceptRequest, this, &FileSharePage::OnAcceptRequest);
      connect(r, &FileReceiverService::ProgressUpdated, this, &FileSharePage::OnProgressUpdated, Qt::QueuedConnection);
      connect(r, &FileReceiverService::StateChanged, this, &FileSharePage::OnReciveStateChanged, Qt::QueuedConnection);
      connect(r, &FileReceiverService::Errored, this, &FileSharePage::OnReceiveError);
      break;
    }
    default:
      break;
  }
}

void FileSharePage::OnVexaConnected(int result) {
  if (result != 0 || !controller_) return;
  remote_device_name_ = ReceiverName(controller_);
  if (std::shared_ptr<CodeVerifyClientService> verify = controller_->GetCodeVerifyClientService()) {
    code_dialog_.SetVerifyNumCount(static_cast<uint8_t>(verify->GetLength()));
  } else {
    KVLOGE(utils::kLogTag, "code verify not found");
  }
}

void FileSharePage::OnAddFiles(const QList<QUrl>& urls) {
  std::vector<std::string> batch;
  for (const QUrl& url : urls) {
    const QString path = url.toLocalFile();
    if (path.isEmpty()) continue;
    if (QFileInfo(path).isDir()) {
      KVLOGW(utils::kLogTag, "skip dir file: {}", path);
      continue;
    }
    batch.push_back(PathUtf8(path));
  }
  if (batch.empty()) return;
  ui_->file_drag->SetDisable(true);
  pending_ = std::move(batch);
  activateWindow();

  std::shared_ptr<CodeVerifyClientService> verify = controller_ ? controller_->GetCodeVerifyClientService() : nullptr;
  if (verify && verify->IsReceiverSupport() &&
      verify->GetVerifyType(kvs::utils::CodeVerifyOpera::kFileShare) == kFileVerifyByCode &&
      verify->Apply(kvs::utils::CodeVerifyOpera::kFileShare)) {
    code_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyInput);
    code_dialog_.show();
    return;
  }
  SendFiles();
}

void FileSharePage::OnCodeDilogInputChanged(const QString& code) {
  std::shared_ptr<CodeVerifyClientService> verify = controller_ ? controller_->GetCodeVerifyClientService() : nullptr;
  if (!verify) {
    KVLOGE(utils::kLogTag, "code_verify service not found");
    return;
  }
  if (code.size() != static_cast<uint8_t>(verify->GetLength())) {
    code_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyInput);
    return;
  }
  verify->Check(PathUtf8(code));
}

void FileSharePage::OnCodeCheckResult(bool ok) {
  if (!code_dialog_.isVisible()) return;
  if (!ok) {
    code_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyError);
    return;
  }
  code_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifySuccess);
  SendFiles();
}

void FileSharePage::OnCodeCheckTimeout() {
  code_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyTimeout);
  ui_->file_drag->SetDisable(false);
}

void FileSharePage::OnCodeDilogClosed() {
  code_dialog_.Hide();
  if (std::shared_ptr<CodeVerifyClientService> verify =
          controller_ ? controller_->GetCodeVerifyClientService() : nullptr) {
    verify->Abandon();
  } else {
    KVLOGE(utils::kLogTag, "code_verify service not found");
  }
  ui_->file_drag->SetDisable(false);
}

void FileSharePage::SendFiles() {
  std::shared_ptr<FileSenderService> sender = controller_ ? controller_->GetFileSenderService() : nullptr;
  if (!sender || !sender->IsReceiverSupport()) {
    KVLOGE(utils::kLogTag, "sender is null or receiver not support, is null ? {}", sender == nullptr);
    return;
  }
  QString formats;
  qint64 total = 0;
  for (const std::string& path : pending_) {
    const QFileInfo info(QString::fromStdString(path));
    formats += info.suffix() + QLatin1Char(';');
    total += info.size();
  }
  report_.FileSend(static_cast<int>(pending_.size()), static_cast<int>(total / 1048576), formats);
  sender->SendFiles(pending_);
  ui_->history->PushSendItems(pending_);
}

void FileSharePage::OnAcceptConfirmed(const std::vector<std::string>& accepted) {
  KVLOGI(utils::kLogTag,
         "the sending request is approved by the other party\xEF\xBC\x8C files count: {}, catch files count: {}",
         accepted.size(), pending_.size());
  if (!accepted.empty()) return;
  KVLOGW(utils::kLogTag, "not accept files");
  ui_->file_drag->SetDisable(false);
  ShowFailure(tr("The other party refuses to receive the file"));
  for (const std::string& path : pending_) ui_->history->EraseTempItem(path);
}

void FileSharePage::OnProgressUpdated(const QString& file, double fraction) {
  ui_->history->ProgressUpdated(file, fraction);
}

void FileSharePage::OnSendStateChanged(const QString& file, int state) {
  KVLOGI(utils::kLogTag, "send file state changed: {}", state);
  if (state == kSendTransferring) {
    send_start_ = QDateTime::currentDateTime();
  } else if (state == kTransferSucceeded) {
    ui_->history->Complate(PathUtf8(file), std::string());
    report_.FileSendSuccess(static_cast<int>(LocalFileBytes(file)),
                            static_cast<int>(send_start_.secsTo(QDateTime::currentDateTime())));
  }
}

void FileSharePage::OnSendStopped() {
  KVLOGE(utils::kLogTag, "filesender stoped");
  ui_->file_drag->SetDisable(false);
}

void FileSharePage::OnSendError(const QString& file, int code) {
  report_.FileSendFail(static_cast<int>(LocalFileBytes(file)), code);
  QMetaObject::invokeMethod(this, "OnError", Qt::QueuedConnection, Q_ARG(QString, file), Q_ARG(int, code),
                            Q_ARG(bool, true));
}

void FileSharePage::OnAcceptRequest(const std::vector<kvs::utils::FileInfo>& files) {
  offered_ = files;
  KVLOGI(utils::kLogTag, "AcceptReques, files count: {}", files.size());
  RefreshReceiveDialogStatus();
  receive_dialog_->Show();
  report_.ReceiverFileRequest(static_cast<int>(files.size()));
}

void FileSharePage::RefreshReceiveDialogStatus() {
  disconnect(receive_dialog_, nullptr, this, nullptr);
  receive_dialog_->SetMinorButtonText(tr("Reject"), kBlueSeries.normal, kBlueSeries);
  connect(receive_dialog_, &UninterruptDialog::minorBtnClicked, this, [this] { OnUserAgreenRecive(offered_, false); });
  // The name comes from the receiver: shown as text inside the rich-text title,
  // isolated so that its direction keeps the line's order. The text agrees
  // with the count of files offered.
  const int count = static_cast<int>(std::min<size_t>(offered_.size(), std::numeric_limits<int>::max()));
  receive_dialog_->SetTitle(utils::DirectionMark() + QStringLiteral("<span style=\"color:#3E7CFA;\">%1</span> %2")
                                                         .arg(utils::Isolated(remote_device_name_).toHtmlEscaped(),
                                                              tr("Send file to you", nullptr, count)));
  // What is offered, as plain text whatever the name holds.
  receive_dialog_->SetDescription(QStringLiteral("<span>%1</span>").arg(OfferText(offered_).toHtmlEscaped()));
  receive_dialog_->SetMainButtonText(tr("Accept"), Qt::white, kBlueSeries);
  connect(receive_dialog_, &UninterruptDialog::mainBtnClicked, this, [this] { OnUserAgreenRecive(offered_, true); });
}

void FileSharePage::OnUserAgreenRecive(const std::vector<kvs::utils::FileInfo>& files, bool agree) {
  receive_dialog_->Hide();
  std::shared_ptr<FileReceiverService> receiver = controller_ ? controller_->GetFileReceiverService() : nullptr;
  if (!receiver) {
    KVLOGE(utils::kLogTag, "file receiver not found");
    return;
  }
  if (!agree) {
    report_.ReceiverFileRefuse();
    KVLOGI(utils::kLogTag, "client refuses accept file");
    receiver->Accept({});
    return;
  }
  std::vector<std::string> paths;
  for (const kvs::utils::FileInfo& file : files) paths.push_back(file.file_path);
  const std::optional<qint64> sum = OfferedTotal(files);
  KVLOGI(utils::kLogTag, "files: {}", files.size());
  if (!sum) {
    KVLOGE(utils::kLogTag, "need disk space over {}, the offered sizes overflow", std::numeric_limits<qint64>::max());
    receiver->Accept({});
    ShowFailure(tr("Local disk is full"));
    return;
  }
  const qint64 total = *sum;
  const QStorageInfo storage(save_dir_);
  if (!storage.isValid() || !storage.isReady()) {
    KVLOGE(utils::kLogTag, "disk check fail, skip check disk space");
  } else if (storage.bytesAvailable() < total) {
    KVLOGE(utils::kLogTag, "need disk space {}, remaining disk space: {}", total, storage.bytesAvailable());
    receiver->Accept({});
    ShowFailure(tr("Local disk is full"));
    return;
  } else {
    KVLOGI(utils::kLogTag, "need disk space {}, remaining disk space: {}", total, storage.bytesAvailable());
  }
  receiver->Accept(paths);
  report_.FileReceive();
  ui_->history->PushReceiveItem(files);
}

void FileSharePage::OnReciveStateChanged(const QString& file, int state, const QString& saved_path) {
  KVLOGI(utils::kLogTag, "receive file state changed: {}", state);
  if (state == kTransferSucceeded) ui_->history->Complate(PathUtf8(file), PathUtf8(saved_path));
}

void FileSharePage::OnReceiveError(const QString& file, int code) {
  report_.ReceiverFileFail(GetFileSizeOnReceiverFileList(PathUtf8(file)), code);
  OnError(file, code, false);
}

int FileSharePage::GetFileSizeOnReceiverFileList(const std::string& file) const {
  int size = -1;
  for (const kvs::utils::FileInfo& offered : offered_) {
    if (offered.file_path == file) size = static_cast<int>(offered.size >> 20);
  }
  return size;
}

void FileSharePage::OnCancleClicked(const QString& path, bool is_send) {
  const std::string key = PathUtf8(path);
  if (is_send) {
    auto it = std::find(pending_.begin(), pending_.end(), key);
    if (it != pending_.end()) pending_.erase(it);
    if (pending_.empty()) ui_->file_drag->SetDisable(false);
    std::shared_ptr<FileSenderService> sender = controller_ ? controller_->GetFileSenderService() : nullptr;
    if (!sender) {
      KVLOGE(utils::kLogTag, "file sender not found");
      return;
    }
    sender->Cancel({key});
    return;
  }
  std::shared_ptr<FileReceiverService> receiver = controller_ ? controller_->GetFileReceiverService() : nullptr;
  if (!receiver) {
    KVLOGE(utils::kLogTag, "file receiver not found");
    return;
  }
  receiver->Cancel({key});
  report_.ReveiverFileCancel();
}

void FileSharePage::OnError(QString file, int code, bool is_send) {
  KVLOGE(utils::kLogTag, "file error: {} {}", file, code);
  ui_->history->EraseTempItem(PathUtf8(file));
  const QString with_code = QStringLiteral("%1 (%2)");
  QString text;
  switch (code) {
    case 1:
      text = with_code.arg(tr("The file does not exist or has been deleted")).arg(code);
      break;
    case 4:
    case 5:
    case 6:
      text = with_code.arg(tr("file verify failed")).arg(code);
      break;
    case 8:
    case 12:
      text = tr("network error");
      break;
    case 9:
      text = tr("The other party interrupts the transmission");
      break;
    case 10:
      text = tr("open file failed");
      break;
    case 11:
      text = is_send ? tr("Remote write file failed") : tr("local write file failed");
      break;
    case 13:
      text = with_code.arg(tr("not enough disk space")).arg(code);
      break;
    default:
      text = with_code.arg(tr("unknown error")).arg(code);
      break;
  }
  fail_dialog_.SetDescription(text, Qt::AlignHCenter);
  receive_dialog_->Hide();
  fail_dialog_.show();
}

void FileSharePage::ShowFailure(const QString& description) {
  fail_dialog_.SetDescription(description, Qt::AlignHCenter);
  fail_dialog_.show();
}

void FileSharePage::OnConnectedChanged(bool connected) {
  code_dialog_.Hide();
  if (connected) {
    ui_->history->ReInitUI();
  } else {
    for (const std::string& path : pending_) ui_->history->EraseTempItem(path);
    pending_.clear();
    ui_->file_drag->SetDisable(false);
    receive_dialog_->Hide();
  }
  ui_->stackedWidget->setCurrentWidget(ui_->content);
  RefreshReceiveDialogStatus();
}
