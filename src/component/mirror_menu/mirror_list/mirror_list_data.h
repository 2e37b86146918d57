// The model behind the mirror menu: the Mac's screens, one entry for the
// virtual extended display and the application windows, each with a preview.
// Rebuilds run on the list worker "mirrorList", previews one at a time on the
// preview worker "mirPreview"; the user's selection survives refreshes.
#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "component/mirror_menu/mirror_list/data_item.h"

namespace videosource {
class SnapshotCapturer;
}

class MirrorListData : public QObject {
  Q_OBJECT

 public:
  using SourceList = std::vector<std::shared_ptr<DataItem>>;
  // (enabled, display id) of the virtual extended display.
  using VirtualScreenStatus = std::pair<bool, uint64_t>;

  struct TestHooks {
    std::chrono::milliseconds preview_poll{10};
    std::chrono::milliseconds preview_limit{3000};
    // The pause of a rebuild without screen-capture permission.
    std::chrono::milliseconds denied_pause{30};
    // Empty: a default SnapshotCapturer.
    std::function<std::unique_ptr<videosource::SnapshotCapturer>()> make_capturer;
  };

  explicit MirrorListData(QObject* parent = nullptr);
  explicit MirrorListData(TestHooks hooks, QObject* parent = nullptr);
  ~MirrorListData() override;
  MirrorListData(const MirrorListData&) = delete;
  MirrorListData& operator=(const MirrorListData&) = delete;

  // Both return at once; a newer request replaces a pending one.
  void AsyncUpdateSource();
  void AsyncResetList();

  SourceList GetSourceList();
  SourceList GetSelectedList();

  void SetVirtualScreenStatus(const VirtualScreenStatus& status);
  VirtualScreenStatus GetVirtualScreenStatus();

  class MirrorListDataImpl;

 signals:
  // After each published rebuild, on the list worker.
  void SourceListChanged();
  // Emitted by the mirror page after the user changed the selection.
  void SelectedChanged();
  void VirtualScreenStatusChange();
  // Emitted by the mirror manager when the virtual display cannot be opened.
  void OpenVirtualScreenFail();

 private:
  std::unique_ptr<MirrorListDataImpl> impl_;
};
