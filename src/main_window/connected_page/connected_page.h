// The page the main window shows while connected: a side list of the
// feature pages ("Screen", "Statistics", "BYOM", "File Share") beside the
// page picked. The screen page is the main window's own mirror page.
#pragma once

#include <QSharedPointer>
#include <QWidget>
#include <memory>

#include "controller/service_class.h"

class ByodPage;
class Controller;
class FileSharePage;
class MirrorManager;
class QListWidget;
class QStackedWidget;
class StatisticsPage;

class ConnectedPage : public QWidget {
  Q_OBJECT

 public:
  // Side-list rows, in order.
  enum Entry : int { kScreen = 0, kStatistics = 1, kByod = 2, kFileShare = 3 };
  // The height of the band above the pages that the window's top-right
  // buttons take.
  static constexpr int kTopBand = 36;

  explicit ConnectedPage(QWidget* screen_page, QWidget* parent = nullptr);
  ~ConnectedPage() override;

  void SetController(QSharedPointer<Controller> controller);
  void SetMirrorManager(std::shared_ptr<MirrorManager> manager);
  // Selects the entry and shows its page.
  void ShowEntry(Entry entry);

 private:
  void OnServiceInitSuccess(ServiceClass service_class);

  QSharedPointer<Controller> controller_;
  QListWidget* side_list_ = nullptr;
  QStackedWidget* page_stack_ = nullptr;
  StatisticsPage* statistics_page_ = nullptr;
  ByodPage* byod_page_ = nullptr;
  FileSharePage* file_share_page_ = nullptr;
};
