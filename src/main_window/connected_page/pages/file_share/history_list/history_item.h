// One row of the transfer history: type icon, file name with its extension
// kept visible, size text, reveal button with a hover tooltip, and a delete
// button that a cancel spinner replaces while the file transfers.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "event_report/fileshare_event_report.h"

class HistoryItemInfo;
class Tooltips;
class Ui_HistoryItem;

class HistoryItem : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryItem(const QString& folder, QWidget* parent = nullptr);
  ~HistoryItem() override;

  void SetIcon(const QPixmap& icon);
  void SetName(const QString& name);
  QString GetNmae() const { return name_; }
  void SetSizeText(const QString& text);
  void SetSize(int64_t size) { size_ = size; }
  int64_t GetSize() const { return size_; }
  void SetLoading(bool loading);
  void SetInfo(std::shared_ptr<HistoryItemInfo> info) { info_ = std::move(info); }
  std::shared_ptr<HistoryItemInfo> GetInfo() const { return info_; }
  void SetTooltopVisible(bool visible);
  void OpenFolder();

 signals:
  void DeleteClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void InitUI();
  void InitSlots();

  Ui_HistoryItem* ui_ = nullptr;
  QString name_;
  QString folder_;
  int64_t size_ = 0;
  Tooltips* tooltip_ = nullptr;
  std::shared_ptr<HistoryItemInfo> info_;
  event::FileshareEventReport report_;
};
