// The recent-transfers list of the file-share page: finished transfers from
// "fileshare.json" grouped under day labels, pending transfers with their
// progress under "Today", and a filter bar by file type.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "event_report/fileshare_event_report.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item_info.h"
#include "orrin/listener/file_receiver_listener.h"

class QListWidget;
class QListWidgetItem;
class HistoryItem;
class Ui_HistoryList;

class HistoryList : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryList(QWidget* parent = nullptr);
  ~HistoryList() override;

  // Posted operations: each runs on a later turn of the event loop, in order.
  void PushSendItems(const std::vector<std::string>& paths);
  void PushReceiveItem(const std::vector<kvs::utils::FileInfo>& files);
  void ProgressUpdated(const QString& name, double fraction);
  void Complate(const std::string& key, const std::string& saved_path);
  void EraseTempItem(const std::string& key);
  void SetFilter(const QString& name);
  void PushCapture(const QString& path);

  void SetSaveDir(const QString& folder) { save_dir_ = folder; }
  // Reloads the history file at once and rebuilds the rows later.
  void ReInitUI();

  void LoadHistory();
  void SaveHistory();

  static QPixmap GetIcon(const QString& path, bool flag = false);
  static QString SizeToString(int64_t n);
  static QString SizeToString(int64_t done, int64_t total);

 signals:
  void Deleted(const QString& file_path, bool is_send);

 private:
  class Refresh;

  void InitUI();
  void InitSlots();
  void Post(std::function<void()> step);
  QListWidget* List() const;

  void InfoToUI();
  void DoPushSendItems(const std::vector<std::string>& paths);
  void DoPushReceiveItem(const std::vector<kvs::utils::FileInfo>& files);
  void DoProgressUpdated(const QString& name, double fraction);
  void DoComplate(const std::string& key, const std::string& saved_path);
  void DoEraseTempItem(const std::string& key);
  void OnCancleClicked(const std::string& key, bool is_send);
  void OnDeleteClicked(QListWidgetItem* row, const std::shared_ptr<HistoryItemInfo>& info);
  void OnConnectedChanged(bool connected);
  void AddItem(const QString& path, bool at_end);

  QListWidgetItem* InserItem(const QString& path, const QString& folder, int row);
  void InsertDateLabel(const QString& text, bool at_top);
  void EnsureTodayLabel();
  QListWidgetItem* NeedDeleteTitile(QListWidgetItem* row) const;
  bool SafeDeleteItem(QListWidgetItem* row);
  int RowOf(const QListWidgetItem* row) const;
  bool IsDayLabel(int row) const;
  HistoryItem* ItemWidget(QListWidgetItem* row) const;
  void ConnectFinished(HistoryItem* widget, QListWidgetItem* row, const std::shared_ptr<HistoryItemInfo>& info);
  void RemovePendingRow(QListWidgetItem* row);

  void SetFilterStyle(const QString& name, bool checked);
  void SyncFilter();
  void ShowEmpty(bool empty);

  Ui_HistoryList* ui_ = nullptr;
  std::string history_path_;
  QString save_dir_;
  QString filter_ = QStringLiteral("all");
  std::map<std::string, QListWidgetItem*> pending_;
  HistoryRecords records_;
  event::FileshareEventReport report_;
};
