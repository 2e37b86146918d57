#include "VideoSource/content/window_content_manager.h"

#include <mutex>

#include "VideoSource/content/window/macos/macos_window_content.h"
#include "kvlog/log_fmt.h"
#include "platform/window_list.h"

namespace videosource {

namespace {
constexpr int32_t kMinWindowHeight = 100;
}  // namespace

class WindowContentManager::WindowContentManagerImpl {
 public:
  static WindowContentManagerImpl& Instance() {
    static WindowContentManagerImpl impl;
    return impl;
  }

  std::vector<std::shared_ptr<WindowContent>> List() {
    UpdateContents();
    std::lock_guard<std::mutex> lock(mutex_);
    return {contents_.begin(), contents_.end()};
  }

  std::shared_ptr<WindowContent> Find(uint64_t id) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto found = Search(id)) return found;
    }
    UpdateContents();
    std::lock_guard<std::mutex> lock(mutex_);
    return Search(id);
  }

  void AddWindowRule(const std::string& rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    window_rules_.push_back(rule);
  }

  void AddProcessRule(const std::string& rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    process_rules_.push_back(rule);
  }

 private:
  std::shared_ptr<MacosWindowContent> Search(uint64_t id) {
    for (const auto& c : contents_) {
      if (c->GetId() == id) return c;
    }
    return nullptr;
  }

  bool IsBlockedContent(MacosWindowContent& content, const std::vector<std::string>& window_rules,
                        const std::vector<std::string>& process_rules) {
    std::string name = content.GetName();
    std::string bundle = content.GetBundleId();
    for (const auto& rule : window_rules) {
      if (name.find(rule) != std::string::npos || bundle.find(rule) != std::string::npos) return true;
    }
    std::string owner = content.GetProcessName();
    for (const auto& rule : process_rules) {
      if (owner.find(rule) != std::string::npos) return true;
    }
    return false;
  }

  bool IsInvalidWindow(MacosWindowContent& content) {
    if (!platform::WindowList::Get()->IsListed(static_cast<uint32_t>(content.GetId()))) return true;
    if (content.GetRect().height < kMinWindowHeight) return true;
    return !content.IsThumbnailAvailable();
  }

  // Platform queries run outside the lock; the lock covers the look-ups of
  // known contents and the replacement of the list.
  void UpdateContents() {
    std::vector<std::string> window_rules;
    std::vector<std::string> process_rules;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      window_rules = window_rules_;
      process_rules = process_rules_;
    }
    std::vector<std::shared_ptr<MacosWindowContent>> fresh;
    for (const auto& info : platform::WindowList::Get()->Windows()) {
      std::shared_ptr<MacosWindowContent> content;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        content = Search(info.number);
      }
      if (content && !content->IsSameWindow(info)) content.reset();
      if (!content) content = std::make_shared<MacosWindowContent>(info);
      if (IsBlockedContent(*content, window_rules, process_rules) || IsInvalidWindow(*content)) continue;
      KVLOGI("VIDEO_SOURCE", "{}", content->GetDescription());
      fresh.push_back(std::move(content));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    contents_.swap(fresh);
  }

  std::vector<std::string> window_rules_{"Dock", "Item-0", "com.apple.notificationcenterui"};
  std::vector<std::string> process_rules_{"Window Server", "SystemUIServer"};
  std::mutex mutex_;
  std::vector<std::shared_ptr<MacosWindowContent>> contents_;
};

std::vector<std::shared_ptr<WindowContent>> WindowContentManager::GetAvaiableContents() {
  return WindowContentManagerImpl::Instance().List();
}

std::shared_ptr<WindowContent> WindowContentManager::CreateFromContentId(uint64_t id) {
  return WindowContentManagerImpl::Instance().Find(id);
}

void WindowContentManager::BlockWindow(const std::string& name) {
  WindowContentManagerImpl::Instance().AddWindowRule(name);
}

void WindowContentManager::BlockProcess(const std::string& name) {
  WindowContentManagerImpl::Instance().AddProcessRule(name);
}

}  // namespace videosource
