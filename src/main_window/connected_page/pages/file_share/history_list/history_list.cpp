#include "main_window/connected_page/pages/file_share/history_list/history_list.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "ui_history_list.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/text_utils.h"

namespace {

enum FileType {
  kUnknown = 0,
  kGif = 1,
  kPpt = 2,
  kMp4 = 3,
  kExcel = 4,
  kPdf = 5,
  kWord = 6,
  kPsd = 7,
  kEps = 8,
  kSketch = 9,
  kCdr = 10,
  kHtml = 11,
  kZip = 12,
  kXmind = 13,
  kVideo = 14,
  kAudio = 15,
  kImage = 16,
  kText = 17,
};

bool IsMatch(const QString& text, const QString& pattern) {
  return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text).hasMatch();
}

FileType GetFileType(const QString& path) {
  static const struct {
    const char* pattern;
    FileType type;
  } kPatterns[] = {
      {R"(\.(xls|xlsx|xlsm|xlsb|xltx|csv)$)", kExcel},
      {R"(\.mp4$)", kMp4},
      {R"(\.ppt(x|m)?$)", kPpt},
      {R"(\.gif$)", kGif},
      {R"(\.pdf$)", kPdf},
      {R"(\.(doc|docm|docx|dot)$)", kWord},
      {R"(\.psd$)", kPsd},
      {R"(\.epsf?$)", kEps},
      {R"(\.sketch$)", kSketch},
      {R"(\.cdr$)", kCdr},
      {R"(\.htm(l)?$)", kHtml},
      {R"(\.(zip|7z|rar|tar|cab|bzip2|gzip|bzip|zst|zstd)$)", kZip},
      {R"(\.(xmap|xmind)$)", kXmind},
  };
  for (const auto& p : kPatterns) {
    if (IsMatch(path, QString::fromLatin1(p.pattern))) return p.type;
  }
  const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
  if (mime.startsWith(QLatin1String("image/"))) return kImage;
  if (mime.startsWith(QLatin1String("video/"))) return kVideo;
  if (mime.startsWith(QLatin1String("audio/"))) return kAudio;
  if (mime.startsWith(QLatin1String("text/"))) return kText;
  return kUnknown;
}

const char* const kIcons[] = {
    ":/image/unknown_file_icon@2x.png", ":/image/gif_file_icon@2x.png",   ":/image/ppt_file_icon@2x.png",
    ":/image/mp4_file_icon@2x.png",     ":/image/excel_file_icon@2x.png", ":/image/pdf_file_icon@2x.png",
    ":/image/word_file_icon@2x.png",    ":/image/psd_file_icon@2x.png",   ":/image/eps_file_icon@2x.png",
    ":/image/sketch_file_icon@2x.png",  ":/image/cdr_file_icon@2x.png",   ":/image/html_file_icon@2x.png",
    ":/image/zip_file_icon@2x.png",     ":/image/xmind_file_icon@2x.png", ":/image/video_file_icon@2x.png",
    ":/image/audio_file_icon@2x.png",   ":/image/image_file_icon@2x.png", ":/image/txt_file_icon@2x.png",
};

// The types a filter admits; empty admits every type.
std::set<FileType> Admitted(const QString& filter) {
  if (filter == QLatin1String("image")) return {kGif, kImage};
  if (filter == QLatin1String("video")) return {kMp4, kVideo};
  if (filter == QLatin1String("audio")) return {kAudio};
  if (filter == QLatin1String("ppt")) return {kPpt};
  return {};
}

const char* const kFilterNames[] = {"all", "image", "video", "audio", "ppt"};

int Scaled(int value) { return static_cast<int>(value * ScaleCache() + 0.5); }

std::string HistoryJsonFilePath() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const std::string path = QDir(dir).filePath(QStringLiteral("fileshare.json")).toStdString();
  KVLOGI(utils::kLogTag, "fileshare history json file path: {}", path);
  return path;
}

}  // namespace

// Settles the page on every way out of an operation once armed.
class HistoryList::Refresh {
 public:
  explicit Refresh(HistoryList* list) : list_(list) {}
  ~Refresh() {
    list_->ShowEmpty(list_->List()->count() == 0);
    list_->SyncFilter();
  }
  Refresh(const Refresh&) = delete;
  Refresh& operator=(const Refresh&) = delete;

 private:
  HistoryList* list_;
};

HistoryList::HistoryList(QWidget* parent) : QWidget(parent), ui_(new Ui_HistoryList) {
  ui_->setupUi(this);
  history_path_ = HistoryJsonFilePath();
  LoadHistory();
  SaveHistory();
  InitUI();
  InitSlots();
  Post([this] { InfoToUI(); });
}

HistoryList::~HistoryList() { delete ui_; }

QListWidget* HistoryList::List() const { return ui_->listWidget; }

void HistoryList::Post(std::function<void()> step) {
  QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void HistoryList::InitUI() {
  List()->setSpacing(0);
  List()->setResizeMode(QListView::Adjust);
  List()->setSelectionMode(QAbstractItemView::NoSelection);
  ShowEmpty(true);
  Post([this] { List()->setStyleSheet(List()->styleSheet()); });
}

void HistoryList::InitSlots() {
  connect(ui_->all, &QPushButton::clicked, this, [this] { SetFilter(QStringLiteral("all")); });
  connect(ui_->image, &QPushButton::clicked, this, [this] {
    report_.FileFilter(event::kPicture, true);
    SetFilter(QStringLiteral("image"));
  });
  connect(ui_->video, &QPushButton::clicked, this, [this] {
    report_.FileFilter(event::kVideo, true);
    SetFilter(QStringLiteral("video"));
  });
  connect(ui_->audio, &QPushButton::clicked, this, [this] {
    report_.FileFilter(event::kAudio, true);
    SetFilter(QStringLiteral("audio"));
  });
  connect(ui_->ppt, &QPushButton::clicked, this, [this] {
    report_.FileFilter(event::kPpt, true);
    SetFilter(QStringLiteral("ppt"));
  });
  connect(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged, this, &HistoryList::OnConnectedChanged);
}

void HistoryList::OnConnectedChanged(bool connected) {
  if (connected) SetFilter(QStringLiteral("all"));
}

// ---- the history file

void HistoryList::LoadHistory() {
  KVLOGI(utils::kLogTag, "load history file start");
  QFile file(QString::fromStdString(utils::Utf8ToLocalString(history_path_)));
  if (!file.open(QIODevice::ReadOnly)) {
    KVLOGW(utils::kLogTag, "file [{}] open fail, mode: read", history_path_);
    return;
  }
  const QByteArray bytes = file.readAll();
  history_file::ParseResult result = history_file::Parse(bytes.toStdString());
  if (!result.parsed) {
    KVLOGE(utils::kLogTag, "file read json fail, ec: {}", result.error);
    return;
  }
  KVLOGI(utils::kLogTag, "load history file end");
  for (const std::string& error : result.element_errors) {
    KVLOGE(utils::kLogTag, "json to HistoryItemInfo fail. ec: {}", error);
  }
  records_ = std::move(result.records);
}

void HistoryList::SaveHistory() {
  KVLOGI(utils::kLogTag, "save history file start");
  const QString path = QString::fromStdString(utils::Utf8ToLocalString(history_path_));
  const std::string error = history_file::WriteReplacing(path, history_file::Render(records_));
  if (!error.empty()) {
    KVLOGW(utils::kLogTag, "file [{}] open fail, mode: write, {}", history_path_, error);
    return;
  }
  KVLOGI(utils::kLogTag, "save history file end");
}

void HistoryList::ReInitUI() {
  LoadHistory();
  SaveHistory();
  Post([this] { InfoToUI(); });
}

// ---- formatting

QPixmap HistoryList::GetIcon(const QString& path, bool /*flag*/) {
  const int type = GetFileType(path);
  KVLOGE(utils::kLogTag, "{} : {}", path.toStdString(), type);
  const int index = type >= 1 && type <= 17 ? type : 0;
  return QPixmap(QString::fromLatin1(kIcons[index]));
}

QString HistoryList::SizeToString(int64_t n) {
  if (n == 0) return QStringLiteral("0 B");
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(n);
  int unit = 0;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  QString text = QString::number(value, 'f', 1);
  if (text.endsWith(QLatin1String(".0"))) text.chop(2);
  return text + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QString HistoryList::SizeToString(int64_t done, int64_t total) {
  return QStringLiteral("%1/%2").arg(SizeToString(done), SizeToString(total));
}

// ---- rows

int HistoryList::RowOf(const QListWidgetItem* row) const {
  // Compared by address only: a row may already be gone.
  for (int i = 0; i < List()->count(); ++i) {
    if (List()->item(i) == row) return i;
  }
  return -1;
}

HistoryItem* HistoryList::ItemWidget(QListWidgetItem* row) const {
  if (!row || RowOf(row) < 0) return nullptr;
  return qobject_cast<HistoryItem*>(List()->itemWidget(row));
}

bool HistoryList::IsDayLabel(int row) const {
  QListWidgetItem* item = List()->item(row);
  if (!item) return false;
  QWidget* widget = List()->itemWidget(item);
  return widget && !qobject_cast<HistoryItem*>(widget) && qobject_cast<QLabel*>(widget);
}

QListWidgetItem* HistoryList::InserItem(const QString& path, const QString& folder, int row) {
  const QFileInfo info(path);
  auto* widget = new HistoryItem(folder.isEmpty() ? info.absolutePath() : folder, List());
  widget->setFixedHeight(56);
  ScaleWindow(widget);
  widget->SetIcon(GetIcon(info.absoluteFilePath()));
  widget->SetName(info.fileName());
  auto* item = new QListWidgetItem;
  item->setSizeHint(QSize(Scaled(60), Scaled(56)));
  if (row < 0) {
    List()->addItem(item);
  } else {
    List()->insertItem(row, item);
  }
  List()->setItemWidget(item, widget);
  return item;
}

void HistoryList::InsertDateLabel(const QString& text, bool at_top) {
  auto* label = new QLabel(text, List());
  label->setStyleSheet(QStringLiteral("QLabel{font-size: %1px; color: rgb(153,153,153); padding-left: %2px;}")
                           .arg(Scaled(12))
                           .arg(Scaled(8)));
  auto* item = new QListWidgetItem;
  item->setSizeHint(QSize(0, Scaled(36)));
  if (at_top) {
    List()->insertItem(0, item);
  } else {
    List()->addItem(item);
  }
  List()->setItemWidget(item, label);
}

void HistoryList::EnsureTodayLabel() {
  if (IsDayLabel(0)) {
    auto* label = qobject_cast<QLabel*>(List()->itemWidget(List()->item(0)));
    if (label && label->text() == tr("Today")) return;
  }
  InsertDateLabel(tr("Today"), true);
}

QListWidgetItem* HistoryList::NeedDeleteTitile(QListWidgetItem* row) const {
  const int index = RowOf(row);
  if (index <= 0 || !IsDayLabel(index - 1)) return nullptr;
  if (index == List()->count() - 1 || IsDayLabel(index + 1)) return List()->item(index - 1);
  return nullptr;
}

bool HistoryList::SafeDeleteItem(QListWidgetItem* row) {
  if (!row) return true;
  const int index = RowOf(row);
  if (index < 0) {
    KVLOGE(utils::kLogTag, "item not exists list, maybe memory leak");
    return false;
  }
  List()->removeItemWidget(row);
  delete List()->takeItem(index);
  return true;
}

void HistoryList::RemovePendingRow(QListWidgetItem* row) {
  QListWidgetItem* label = NeedDeleteTitile(row);
  SafeDeleteItem(row);
  if (label) SafeDeleteItem(label);
}

void HistoryList::ConnectFinished(HistoryItem* widget, QListWidgetItem* row,
                                  const std::shared_ptr<HistoryItemInfo>& info) {
  QObject::disconnect(widget, &HistoryItem::DeleteClicked, nullptr, nullptr);
  widget->SetInfo(info);
  // Queued to the row itself: a click still queued when the row goes away is dropped with it.
  connect(
      widget, &HistoryItem::DeleteClicked, widget, [this, row, info] { OnDeleteClicked(row, info); },
      Qt::QueuedConnection);
}

void HistoryList::InfoToUI() {
  if (records_.empty()) {
    ShowEmpty(true);
    return;
  }
  Refresh refresh(this);
  ShowEmpty(false);
  // Rows of running transfers stay, under "Today" at the top, so the
  // pending table keeps pointing at rows of the list.
  std::set<QListWidgetItem*> pending_rows;
  for (const auto& entry : pending_) pending_rows.insert(entry.second);
  for (int i = List()->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = List()->item(i);
    if (pending_rows.count(item)) continue;
    List()->removeItemWidget(item);
    delete List()->takeItem(i);
  }
  const QDate today = QDate::currentDate();
  QDate previous;
  if (List()->count() > 0) {
    InsertDateLabel(tr("Today"), true);
    previous = today;
  }
  HistoryRecords kept;
  for (const auto& record : records_) {
    const QFileInfo info(record->GetUrl());
    if (!info.exists()) {
      KVLOGW(utils::kLogTag, "file {} not exists, wihile skip", record->GetUrl().toStdString());
      continue;
    }
    kept.push_back(record);
    const QDate date = record->GetDateTime().date();
    if (date != previous) {
      InsertDateLabel(date == today ? tr("Today") : date.toString(QStringLiteral("yyyy-MM-dd ddd")), false);
      previous = date;
    }
    KVLOGI(utils::kLogTag, "insert file history item, file: {}, dir: {}", record->GetUrl().toStdString(),
           info.absolutePath().toStdString());
    QListWidgetItem* row = InserItem(info.absoluteFilePath(), QString(), -1);
    auto* widget = ItemWidget(row);
    widget->SetSizeText(SizeToString(info.size()));
    ConnectFinished(widget, row, record);
  }
  records_ = std::move(kept);
}

void HistoryList::PushSendItems(const std::vector<std::string>& paths) {
  Post([this, paths] { DoPushSendItems(paths); });
}

void HistoryList::DoPushSendItems(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  Refresh refresh(this);
  EnsureTodayLabel();
  for (const std::string& key : paths) {
    if (pending_.count(key)) {
      KVLOGW(utils::kLogTag, "file {} is already pending, not added again", key);
      continue;
    }
    const QString path = QString::fromStdString(key);
    QListWidgetItem* row = InserItem(path, QString(), 1);
    auto* widget = ItemWidget(row);
    const int64_t size = QFileInfo(path).size();
    widget->SetSizeText(SizeToString(0, size));
    widget->SetSize(size);
    widget->SetLoading(true);
    pending_.emplace(key, row);
    connect(
        widget, &HistoryItem::DeleteClicked, widget, [this, key] { OnCancleClicked(key, true); }, Qt::QueuedConnection);
  }
}

void HistoryList::PushReceiveItem(const std::vector<kvs::utils::FileInfo>& files) {
  Post([this, files] { DoPushReceiveItem(files); });
}

void HistoryList::DoPushReceiveItem(const std::vector<kvs::utils::FileInfo>& files) {
  if (files.empty()) return;
  Refresh refresh(this);
  EnsureTodayLabel();
  for (const auto& file : files) {
    const std::string& key = file.file_path;
    if (pending_.count(key)) {
      KVLOGW(utils::kLogTag, "file {} is already pending, not added again", key);
      continue;
    }
    QListWidgetItem* row = InserItem(QString::fromStdString(key), save_dir_, 1);
    auto* widget = ItemWidget(row);
    const int64_t size = static_cast<int64_t>(std::min<uint64_t>(file.size, INT64_MAX));
    widget->SetSizeText(SizeToString(0, size));
    widget->SetSize(size);
    widget->SetLoading(true);
    pending_.emplace(key, row);
    connect(
        widget, &HistoryItem::DeleteClicked, widget, [this, key] { OnCancleClicked(key, false); },
        Qt::QueuedConnection);
  }
}

void HistoryList::ProgressUpdated(const QString& name, double fraction) {
  Post([this, name, fraction] { DoProgressUpdated(name, fraction); });
}

void HistoryList::DoProgressUpdated(const QString& name, double fraction) {
  const auto found = pending_.find(name.toStdString());
  if (found == pending_.end()) return;
  auto* widget = ItemWidget(found->second);
  if (!widget) return;
  const int64_t total = widget->GetSize();
  double done = std::trunc(static_cast<double>(total) * fraction);
  // A fraction from outside must not make an out-of-range conversion.
  if (!std::isfinite(done)) done = 0;
  done = std::max(-9.0e18, std::min(9.0e18, done));
  widget->SetSizeText(SizeToString(static_cast<int64_t>(done), total));
}

void HistoryList::Complate(const std::string& key, const std::string& saved_path) {
  Post([this, key, saved_path] {
    DoComplate(key, saved_path);
    SyncFilter();
    SaveHistory();
  });
}

void HistoryList::DoComplate(const std::string& key, const std::string& saved_path) {
  const auto found = pending_.find(key);
  if (found == pending_.end()) return;
  QListWidgetItem* row = found->second;
  pending_.erase(found);
  const QString path = QString::fromStdString(saved_path.empty() ? key : saved_path);
  auto* widget = ItemWidget(row);
  if (!widget) return;
  widget->SetLoading(false);
  widget->SetName(QFileInfo(path).fileName());
  widget->SetSizeText(SizeToString(widget->GetSize()));
  widget->SetIcon(GetIcon(path));
  auto record = std::make_shared<HistoryItemInfo>(QDateTime::currentDateTime(), path);
  records_.push_back(record);
  ConnectFinished(widget, row, record);
}

void HistoryList::EraseTempItem(const std::string& key) {
  Post([this, key] { DoEraseTempItem(key); });
}

void HistoryList::DoEraseTempItem(const std::string& key) {
  const auto found = pending_.find(key);
  if (found == pending_.end()) return;
  Refresh refresh(this);
  QListWidgetItem* row = found->second;
  pending_.erase(found);
  if (ItemWidget(row)) RemovePendingRow(row);
}

void HistoryList::OnCancleClicked(const std::string& key, bool is_send) {
  emit Deleted(QString::fromStdString(key), is_send);
  const auto found = pending_.find(key);
  if (found == pending_.end()) return;
  Refresh refresh(this);
  QListWidgetItem* row = found->second;
  pending_.erase(found);
  if (auto* widget = ItemWidget(row)) QObject::disconnect(widget, &HistoryItem::DeleteClicked, nullptr, nullptr);
  RemovePendingRow(row);
}

void HistoryList::OnDeleteClicked(QListWidgetItem* row, const std::shared_ptr<HistoryItemInfo>& info) {
  const auto found = std::find(records_.begin(), records_.end(), info);
  if (found != records_.end()) records_.erase(found);
  {
    Refresh refresh(this);
    if (auto* widget = ItemWidget(row)) QObject::disconnect(widget, &HistoryItem::DeleteClicked, nullptr, nullptr);
    QListWidgetItem* label = NeedDeleteTitile(row);
    SafeDeleteItem(row);
    SafeDeleteItem(label);
    if (records_.empty()) ShowEmpty(true);
  }
  SaveHistory();
  report_.DeleteFileRecorder();
}

void HistoryList::PushCapture(const QString& path) {
  Post([this, path] {
    EnsureTodayLabel();
    AddItem(path, false);
  });
}

void HistoryList::AddItem(const QString& path, bool at_end) {
  const QFileInfo info(path);
  QListWidgetItem* row = InserItem(info.absoluteFilePath(), QString(), at_end ? -1 : 1);
  auto* widget = ItemWidget(row);
  widget->SetSizeText(SizeToString(info.size()));
  auto record = std::make_shared<HistoryItemInfo>(QDateTime::currentDateTime(), path);
  records_.push_back(record);
  ConnectFinished(widget, row, record);
  SyncFilter();
  SaveHistory();
}

// ---- filters

void HistoryList::SetFilter(const QString& name) {
  Post([this, name] {
    SetFilterStyle(filter_, false);
    filter_ = name;
    SetFilterStyle(name, true);
    List()->update();
    SyncFilter();
  });
}

void HistoryList::SetFilterStyle(const QString& name, bool checked) {
  bool known = false;
  for (const char* filter : kFilterNames) known = known || name == QLatin1String(filter);
  if (!known) {
    KVLOGE(utils::kLogTag, "{} not is filter string, maybe has a bug", name.toStdString());
    return;
  }
  auto* group = findChild<QWidget*>(name + QStringLiteral("_widget"));
  auto* button = findChild<QWidget*>(name);
  auto* line = findChild<QWidget*>(name + QStringLiteral("_line"));
  if (!group || !button || !line) return;
  group->setProperty("checked", checked);
  for (QWidget* w : {button, line}) {
    w->style()->unpolish(w);
    w->style()->polish(w);
  }
}

void HistoryList::SyncFilter() {
  const std::set<FileType> admitted = Admitted(filter_);
  bool any_shown = false;
  QListWidgetItem* label = nullptr;
  bool label_has_rows = false;
  bool label_any_shown = false;
  const auto close_day = [&] {
    if (label && label_has_rows && !label_any_shown) label->setHidden(true);
  };
  for (int i = 0; i < List()->count(); ++i) {
    QListWidgetItem* item = List()->item(i);
    item->setHidden(true);
    if (auto* widget = qobject_cast<HistoryItem*>(List()->itemWidget(item))) {
      const auto info = widget->GetInfo();
      const FileType type = GetFileType(info ? info->GetUrl() : widget->GetNmae());
      const bool shown = admitted.empty() || admitted.count(type) > 0;
      item->setHidden(!shown);
      any_shown = any_shown || shown;
      label_has_rows = true;
      label_any_shown = label_any_shown || shown;
    } else {
      close_day();
      item->setHidden(false);
      label = item;
      label_has_rows = false;
      label_any_shown = false;
    }
  }
  close_day();
  ShowEmpty(!any_shown);
}

void HistoryList::ShowEmpty(bool empty) {
  ui_->stackedWidget->setCurrentWidget(empty ? ui_->empty_status : ui_->log_list);
}
