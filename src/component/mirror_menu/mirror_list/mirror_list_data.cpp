#include "component/mirror_menu/mirror_list/mirror_list_data.h"

#include <QCoreApplication>
#include <QImage>
#include <QPen>
#include <QSet>
#include <QThread>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "VideoSource/capturer/snapshot_capturer.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window_content_manager.h"
#include "event_report/mirror_event_report.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/permission/permission_manager.h"
#include "platform/system_version.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

using utils::kLogTag;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kVirtualScreenItemId = 1;
constexpr int kDeniedLogPeriod = 100;
constexpr int kPreviewWidth = 194;
constexpr int kPreviewHeight = 110;
constexpr int kPreviewRadius = 8;
constexpr int kMirrorListIconSize = 16;
// The system whose version decides whether windows may be listed without
// capture permission.
constexpr char kProductName[] = "macOS";

// Processes whose windows are never offered: this program and its sibling
// programs of the suite.
constexpr const char* kHiddenProcesses[] = {
    "CorvaneClient",  "CorvaneShare",   "CorvaneDongle",    "CorvaneDongleHelper",
    "CorvaneUpdater", "CorvaneHelper",  "CorvaneLauncher",  "CorvaneScreenShare",
};
// The remote-desktop toolbar.
constexpr char kHiddenWindow[] = "远程桌面工具栏";

std::atomic<bool> g_app_list_reported{false};

enum Request { kNone = 0, kUpdate = 1, kReset = 2 };

bool CaptureAllowed() { return kvs::utils::PermissionManager::GetInstance()->CheckScreenCaptureAccess(); }

bool BelowMacos14() {
  if (!QString(kProductName).contains("macos", Qt::CaseInsensitive)) return false;
  const auto v = platform::SystemVersion::Current();
  return v.major < 14;
}

QSize PreviewSize() {
  const double ratio = GetOriginFactorRatio();
  return QSize(static_cast<int>(ratio * kPreviewWidth), static_cast<int>(ratio * kPreviewHeight));
}

// A picture of the image's pixels; null when the rows need more bytes than
// the image holds.
QPixmap ImageToPixmap(const videosource::Image& image) {
  if (image.width <= 0 || image.height <= 0 || image.stride < image.width * 4) return {};
  const size_t need = static_cast<size_t>(image.stride) * static_cast<size_t>(image.height - 1) +
                      static_cast<size_t>(image.width) * 4;
  if (image.data.size() < need) return {};
  QImage view(image.data.data(), image.width, image.height, image.stride, QImage::Format_ARGB32);
  return QPixmap::fromImage(view.copy());
}

}  // namespace

class MirrorListData::MirrorListDataImpl {
 public:
  MirrorListDataImpl(MirrorListData* owner, TestHooks hooks) : owner_(owner), hooks_(std::move(hooks)) {}

  ~MirrorListDataImpl() { Stop(); }

  void Start() {
    if (running_.exchange(true)) {
      KVLOGE(kLogTag, "alrady start");
      return;
    }
    work_guard_.emplace(io_.get_executor());
    preview_thread_ = std::thread([this] {
      kvlog::v3::SetCurrentThreadName("mirPreview");
      io_.run();
    });
    list_thread_ = std::thread([this] { Run(); });
  }

  void Stop() {
    running_ = false;
    work_guard_.reset();
    io_.stop();
    {
      std::lock_guard<std::mutex> lock(request_mutex_);
      request_cv_.notify_all();
    }
    if (list_thread_.joinable()) {
      KVLOGI(kLogTag, "join begin");
      list_thread_.join();
      KVLOGI(kLogTag, "join end");
    }
    if (preview_thread_.joinable()) {
      KVLOGI(kLogTag, "join begin");
      preview_thread_.join();
      KVLOGI(kLogTag, "join end");
    }
  }

  void Ask(int request) {
    std::lock_guard<std::mutex> lock(request_mutex_);
    request_ = request;
    request_cv_.notify_all();
  }

  SourceList GetSourceList() {
    std::lock_guard<std::mutex> lock(list_mutex_);
    return source_list_;
  }

  SourceList GetSelectedList() {
    std::lock_guard<std::mutex> lock(list_mutex_);
    SourceList selected;
    for (const auto& item : source_list_) {
      if (item->IsSelected()) selected.push_back(item);
    }
    return selected;
  }

  void SetVirtualScreenStatus(const VirtualScreenStatus& status) {
    std::lock_guard<std::mutex> lock(status_mutex_);
    virtual_screen_status_ = status;
  }

  VirtualScreenStatus GetVirtualScreenStatus() {
    std::lock_guard<std::mutex> lock(status_mutex_);
    return virtual_screen_status_;
  }

 private:
  void Run() {
    KVLOGI(kLogTag, "mirror data update worker start");
    kvlog::v3::SetCurrentThreadName("mirrorList");
    while (running_) {
      int request = kNone;
      {
        std::unique_lock<std::mutex> lock(request_mutex_);
        request_cv_.wait(lock, [this] { return request_ != kNone || !running_; });
        if (!running_) break;
        request = request_;
        request_ = kNone;
      }
      UpdateSource(request == kReset);
    }
    KVLOGI(kLogTag, "mirror data update worker stoped");
  }

  void UpdateSource(bool reset) {
    const auto start = Clock::now();
    auto timing = [start] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      KVLOGI(kLogTag, "get list use time: {}ms", ms);
    };
    if (!CaptureAllowed()) {
      if (denied_count_ == 0) KVLOGW(kLogTag, "macos denied");
      denied_count_ = (denied_count_ + 1) % kDeniedLogPeriod;
      std::this_thread::sleep_for(hooks_.denied_pause);
      SetSourceList({}, false);
    }
    SourceList list = GetScreenList();
    SourceList windows = GetAppList();
    list.insert(list.end(), windows.begin(), windows.end());
    // Runs after the captures this rebuild queued.
    asio::post(io_, [this] { capturer_.reset(); });
    SetSourceList(std::move(list), reset);
    timing();
  }

  SourceList GetScreenList() {
    SourceList list;
    auto primary = videosource::ScreenContentManager::GetDefaultScreenContent();
    auto contents = videosource::ScreenContentManager::GetAvaiableContents();
    KVLOGI(kLogTag, "get screen list start");
    const auto status = GetVirtualScreenStatus();
    // The main screen first, then the others in the manager's order.
    std::vector<std::shared_ptr<videosource::ScreenContent>> screens;
    if (primary && !utils::IsVirtualScreen(static_cast<uint32_t>(primary->GetId()), primary->GetName())) {
      screens.push_back(primary);
    }
    for (const auto& content : contents) {
      if (!content) continue;
      KVLOGI(kLogTag, "screen id: [{}], description: [{}]", content->GetId(), content->GetDescription());
      const uint64_t id = content->GetId();
      if (status.first && id == status.second) continue;
      if (primary && id == primary->GetId()) continue;
      if (utils::IsVirtualScreen(static_cast<uint32_t>(id), content->GetName())) continue;
      screens.push_back(content);
    }
    // One screen is "Desktop"; several are "Desktop 1", "Desktop 2", ...
    for (size_t i = 0; i < screens.size(); ++i) {
      const QString name = screens.size() == 1 ? MirrorListData::tr("Desktop")
                                               : QStringLiteral("%1 %2").arg(MirrorListData::tr("Desktop")).arg(i + 1);
      auto item = MakeItem(screens[i]->GetId(), DataItem::kScreen, name);
      HandlePreview(item, screens[i]);
      list.push_back(item);
    }
    KVLOGI(kLogTag, "get screen list end, screen count: {}", contents.size());

    auto expansion = MakeItem(kVirtualScreenItemId, DataItem::kVirtualScreen, MirrorListData::tr("Expansion screen"));
    expansion->SetPreview(QPixmap(":/image/expansion_preview.png")
                              .scaled(PreviewSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    list.push_back(expansion);
    return list;
  }

  SourceList GetAppList() {
    KVLOGI(kLogTag, "get window list start");
    if (BelowMacos14() && !CaptureAllowed()) {
      KVLOGE(kLogTag, "no permission, skip WindowContentManager::GetAvaiableContents");
      return {};
    }
    auto windows = videosource::WindowContentManager::GetAvaiableContents();
    if (!g_app_list_reported.exchange(true)) {
      QString names;
      for (const auto& window : windows) {
        if (window) names += QString::fromStdString(window->GetName()) + ";";
      }
      report_.OpenAppList(names, static_cast<int>(windows.size()));
    }
    SourceList list;
    for (const auto& window : windows) {
      if (!window) continue;
      const QString name = QString::fromStdString(window->GetName());
      auto item = MakeItem(window->GetId(), DataItem::kApp, name);
      item->SetPid(window->GetPid());
      item->SetIcon(GetWindowIcon(*window, name));
      HandlePreview(item, window);
      list.push_back(item);
    }
    KVLOGI(kLogTag, "get window list end, window count: {}", list.size());
    return list;
  }

  QPixmap GetWindowIcon(videosource::WindowContent& window, const QString& name) {
    const videosource::Image icon = window.FetchIcon();
    const size_t row = icon.width > 0 ? static_cast<size_t>(icon.width) * 4 : 0;
    const bool usable = icon.width > 0 && icon.height > 0 && !icon.data.empty() &&
                        icon.data.size() >= row * static_cast<size_t>(icon.height);
    if (!usable) {
      KVLOGE(kLogTag, "icon is null, size: {}, resolution: {}x{}, name: {}", icon.data.size(), icon.width,
             icon.height, name.toStdString());
      return QPixmap(":/image/null_icon@2x.png");
    }
    QImage view(icon.data.data(), icon.width, icon.height, static_cast<int>(row), QImage::Format_ARGB32);
    QPixmap picture = QPixmap::fromImage(view.copy());
    KVLOGI(kLogTag, "icon size: {}x{}, name: {}", icon.width, icon.height, name.toStdString());
    const int side = qRound(kMirrorListIconSize * ScaleCache());
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  std::shared_ptr<DataItem> MakeItem(uint64_t id, DataItem::Type type, const QString& name) {
    auto item = std::make_shared<DataItem>(id, type, name);
    // Receivers and the item's owners live on the main thread.
    if (auto* app = QCoreApplication::instance()) item->moveToThread(app->thread());
    return item;
  }

  void HandlePreview(const std::shared_ptr<DataItem>& item, const std::shared_ptr<videosource::IVideoContent>& content) {
    if (!CaptureAllowed()) {
      KVLOGE(kLogTag, "macos no permission, skip get desktop preview");
      return;
    }
    asio::post(io_, [this, item, content] { DoHandlePreview(item, content); });
  }

  void DoHandlePreview(const std::shared_ptr<DataItem>& item, const std::shared_ptr<videosource::IVideoContent>& content) {
    const auto start = Clock::now();
    const double ratio = GetOriginFactorRatio();
    const QSize size = PreviewSize();
    const int radius = static_cast<int>(ratio * kPreviewRadius);
    const QPen pen(QColor(0xDA, 0xDA, 0xDA, 0xFF), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!capturer_) {
      KVLOGI(kLogTag, "create snapshot_capturer_");
      capturer_ = hooks_.make_capturer ? hooks_.make_capturer() : std::make_unique<videosource::SnapshotCapturer>();
      if (!capturer_) return;
    }
    auto future = capturer_->AsyncCapture(content);
    std::unique_ptr<videosource::Image> image;
    while (true) {
      if (!running_) {
        KVLOGE(kLogTag, "get preview fail, maybe thread exit");
        return;
      }
      if (future.wait_for(hooks_.preview_poll) == std::future_status::ready) {
        try {
          image = future.get();
        } catch (const std::future_error&) {
          image.reset();
        }
        break;
      }
      if (Clock::now() - start > hooks_.preview_limit) {
        KVLOGE(kLogTag, "get preview timeout");
        return;
      }
    }
    const std::string name = content->GetName();
    if (!image) {
      KVLOGE(kLogTag, "get preview is null, id: {}, name: {}", content->GetId(), name);
      return;
    }
    KVLOGI(kLogTag, "get preview succuss, id: {}, name: {}, size: {}x{}", content->GetId(), name, image->width,
           image->height);
    QPixmap picture = ImageToPixmap(*image);
    if (picture.isNull()) return;
    item->SetPreview(PixmapToRound(picture, size, radius, pen));
    MergePreview(item);
  }

  // Gives the preview to the published entry of the same source.
  void MergePreview(const std::shared_ptr<DataItem>& item) {
    const QPixmap preview = item->GetPreview();
    if (preview.isNull()) return;
    std::shared_ptr<DataItem> target;
    {
      std::lock_guard<std::mutex> lock(list_mutex_);
      target = FindMatch(*item, source_list_, {});
    }
    // The item itself when it is already published: it has the picture.
    if (target && target != item) target->SetPreview(preview);
  }

  static std::shared_ptr<DataItem> FindMatch(const DataItem& item, const SourceList& published,
                                             const QSet<QString>& duplicates) {
    for (const auto& old : published) {
      if (item.GetType() == DataItem::kScreen) {
        if (old->GetType() != DataItem::kScreen) continue;
        if (duplicates.contains(item.GetName()) ? old->GetId() == item.GetId() : old->GetName() == item.GetName()) {
          return old;
        }
      } else if (*old == item) {
        return old;
      }
    }
    return nullptr;
  }

  void SetSourceList(SourceList list, bool reset) {
    const SourceList published = GetSourceList();
    if (!reset && list.size() == published.size()) {
      bool same = true;
      for (size_t i = 0; i < list.size() && same; ++i) {
        same = *list[i] == *published[i];
      }
      for (const auto& old : published) {
        if (old->GetType() == DataItem::kScreen && old->GetPreview().isNull()) same = false;
      }
      if (same) {
        KVLOGW(kLogTag, "same list skip");
        return;
      }
    }
    QSet<QString> seen;
    QSet<QString> duplicates;
    for (const auto& item : list) {
      if (seen.contains(item->GetName())) duplicates.insert(item->GetName());
      seen.insert(item->GetName());
    }
    bool any_selected = false;
    for (const auto& item : list) {
      auto match = FindMatch(*item, published, duplicates);
      if (!match) continue;
      item->SetSelected(reset ? false : match->IsSelected());
      if (item->GetPreview().isNull()) {
        const QPixmap old = match->GetPreview();
        if (!old.isNull()) item->SetPreview(old);
      }
    }
    for (const auto& item : list) any_selected = any_selected || item->IsSelected();
    if (!any_selected && !list.empty()) list.front()->SetSelected(true);
    {
      std::lock_guard<std::mutex> lock(list_mutex_);
      source_list_ = std::move(list);
    }
    emit owner_->SourceListChanged();
  }

  MirrorListData* owner_;
  TestHooks hooks_;

  std::mutex list_mutex_;
  SourceList source_list_;

  // Written on the caller's thread, read by the list worker.
  std::mutex status_mutex_;
  VirtualScreenStatus virtual_screen_status_{false, 0};

  std::atomic<bool> running_{false};

  std::mutex request_mutex_;
  std::condition_variable request_cv_;
  int request_ = kNone;

  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_guard_;
  std::thread preview_thread_;
  std::thread list_thread_;

  // Used on the preview worker only.
  std::unique_ptr<videosource::SnapshotCapturer> capturer_;
  // Used on the list worker only.
  int denied_count_ = 0;
  event::MirrorEventReport report_;
};

MirrorListData::MirrorListData(QObject* parent) : MirrorListData(TestHooks{}, parent) {}

MirrorListData::MirrorListData(TestHooks hooks, QObject* parent)
    : QObject(parent), impl_(std::make_unique<MirrorListDataImpl>(this, std::move(hooks))) {
  for (const char* process : kHiddenProcesses) videosource::WindowContentManager::BlockProcess(process);
  videosource::WindowContentManager::BlockWindow(kHiddenWindow);
  impl_->Start();
}

MirrorListData::~MirrorListData() { impl_->Stop(); }

void MirrorListData::AsyncUpdateSource() { impl_->Ask(1); }

void MirrorListData::AsyncResetList() {
  KVLOGI(utils::kLogTag, "reset mirror list");
  impl_->Ask(2);
}

MirrorListData::SourceList MirrorListData::GetSourceList() { return impl_->GetSourceList(); }

MirrorListData::SourceList MirrorListData::GetSelectedList() { return impl_->GetSelectedList(); }

void MirrorListData::SetVirtualScreenStatus(const VirtualScreenStatus& status) {
  impl_->SetVirtualScreenStatus(status);
  emit VirtualScreenStatusChange();
}

MirrorListData::VirtualScreenStatus MirrorListData::GetVirtualScreenStatus() { return impl_->GetVirtualScreenStatus(); }
