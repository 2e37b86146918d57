#include "VideoSource/content/screen_content_manager.h"

#include <mutex>

#include "VideoSource/content/screen/macos/macos_screen_content.h"
#include "kvlog/log_fmt.h"
#include "platform/display_list.h"

namespace videosource {

namespace {
constexpr size_t kContentMaxDisplays = 4;
}  // namespace

class ScreenContentManager::ScreenContentManagerImpl {
 public:
  static ScreenContentManagerImpl& Instance() {
    static ScreenContentManagerImpl impl;
    return impl;
  }

  std::vector<std::shared_ptr<ScreenContent>> List() {
    std::lock_guard<std::mutex> lock(mutex_);
    UpdateContents();
    return {contents_.begin(), contents_.end()};
  }

  std::shared_ptr<ScreenContent> Find(uint64_t id) {
    if (id == 0) id = platform::DisplayList::Get()->MainDisplayId();
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = Search(id)) return found;
    UpdateContents();
    return Search(id);
  }

 private:
  std::shared_ptr<ScreenContent> Search(uint64_t id) {
    for (const auto& c : contents_) {
      if (c->GetId() == id) return c;
    }
    return nullptr;
  }

  // Under the lock.
  void UpdateContents() {
    contents_.clear();
    auto displays = platform::DisplayList::Get()->Displays();
    if (displays.size() > kContentMaxDisplays) displays.resize(kContentMaxDisplays);
    for (const auto& d : displays) {
      auto content = std::make_shared<MacosScreenContent>(d.id);
      KVLOGI("VIDEO_SOURCE", "Screen: {}", content->GetDescription());
      contents_.push_back(std::move(content));
    }
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<MacosScreenContent>> contents_;
};

std::shared_ptr<ScreenContent> ScreenContentManager::GetDefaultScreenContent() {
  return ScreenContentManagerImpl::Instance().Find(platform::DisplayList::Get()->MainDisplayId());
}

std::vector<std::shared_ptr<ScreenContent>> ScreenContentManager::GetAvaiableContents() {
  return ScreenContentManagerImpl::Instance().List();
}

std::shared_ptr<ScreenContent> ScreenContentManager::CreateFromContentId(uint64_t id) {
  return ScreenContentManagerImpl::Instance().Find(id);
}

}  // namespace videosource
