#include "speaker_driver_manager.h"

#include <filesystem>
#include <optional>
#include <thread>

#include "JxPrivilegedTask.h"
#include "driver_files.h"
#include "driver_manager/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/command/system_root.h"
#include "platform/main_queue.h"
#include "speaker_driver_manager_impl.h"
#include "task_utils.h"

namespace driver_manager {

namespace {

using SpeakerImpl = SpeakerDriverManager::SpeakerDriverManagerImpl;

const char* const kHalFolder = "/Library/Audio/Plug-Ins/HAL/";
const std::string kSpeakerDriverSuffix = ".driver";
const char* const kInfoPlist = "/Contents/Info.plist";
const char* const kNameKey = "CFBundleDisplayName";
const char* const kVersionKey = "CFBundleShortVersionString";
const char* const kOldDriver = "/System/Library/Extensions/Soundflower.kext";
const char* const kOldDriverMaker = "Quenda";

struct DriverInfo {
  const char* bundle;
  const char* uid;
};

DriverInfo DriverFor(SpeakerDriverType type) {
  if (type == kSpeakerDriverTamsel) return {"Tamsel.driver", "TamselDevice_UID"};
  return {"ZentorAudio.driver", "ZentorAudioDevice_UID"};
}

}  // namespace

struct SpeakerImpl::Semaphore {
  std::mutex mutex;
  std::condition_variable cv;
  int count = 0;

  void Signal() {
    std::lock_guard<std::mutex> lock(mutex);
    ++count;
    cv.notify_all();
  }
  bool WaitFor(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!cv.wait_for(lock, limit, [this] { return count > 0; })) return false;
    --count;
    return true;
  }
};

struct SpeakerImpl::Listener {
  uint64_t token = 0;
};

// ---- facade ----

SpeakerDriverManager::SpeakerDriverManager() : impl_(&SpeakerDriverManagerImpl::get_instance()) {}
SpeakerDriverManager::~SpeakerDriverManager() = default;

std::string SpeakerDriverManager::GetProgramDriverPath() const { return impl_->GetProgramDriverPath(); }
std::string SpeakerDriverManager::GetSystemDriverPath() const { return impl_->GetSystemDriverPath(); }
bool SpeakerDriverManager::ShouldUpdateDriver() { return impl_->ShouldUpdateDriver(); }
bool SpeakerDriverManager::SystemDriverIsInstalled() { return impl_->SystemDriverIsInstalled(); }
bool SpeakerDriverManager::InstallDriver() { return impl_->InstallDriver(); }
bool SpeakerDriverManager::CanFindAudioDevce() { return impl_->CanFindAudioDevce(); }
void SpeakerDriverManager::ResetIsCanceled() { impl_->ResetIsCanceled(); }

// ---- implementation ----

SpeakerImpl::SpeakerDriverManagerImpl() : audio_device_manager_(std::make_shared<AudioDeviceManager>()) {
  SetDriverType(kSpeakerDriverZentor);
}

SpeakerImpl::~SpeakerDriverManagerImpl() { RemoveListener(); }

std::string SpeakerImpl::HalFolder() { return platform::SystemPath(kHalFolder); }
std::string SpeakerImpl::OldDriverPath() { return platform::SystemPath(kOldDriver); }

void SpeakerImpl::SetDriverType(SpeakerDriverType type) {
  driver_type_ = type;
  const DriverInfo info = DriverFor(type);
  device_uid_ = info.uid;
  system_driver_path_ = HalFolder() + info.bundle;
  // The code's own bundle is the main bundle here.
  const auto main = platform::Bundle::Main();
  program_driver_path_ = main ? main->PathForResource(info.bundle) : std::string();
}

void SpeakerImpl::SetTiming(const Timing& timing) {
  std::lock_guard<std::mutex> lock(timing_mutex_);
  timing_ = timing;
}

SpeakerImpl::Timing SpeakerImpl::timing() const {
  std::lock_guard<std::mutex> lock(timing_mutex_);
  return timing_;
}

bool SpeakerImpl::HasListener() const {
  std::lock_guard<std::mutex> lock(listener_mutex_);
  return listener_ != nullptr;
}

bool SpeakerImpl::IsAudioDriver(const std::string& path) {
  if (path.size() < kSpeakerDriverSuffix.size() ||
      path.compare(path.size() - kSpeakerDriverSuffix.size(), kSpeakerDriverSuffix.size(), kSpeakerDriverSuffix) != 0) {
    return false;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(path + kInfoPlist, ec);
}

bool SpeakerImpl::IsNeedUpdateDriver(const std::string& program_path, const std::string& system_path) const {
  if (!IsAudioDriver(program_path)) return false;
  if (!IsAudioDriver(system_path)) return true;
  const auto sys = platform::ReadPlistDictionary(system_path + kInfoPlist);
  const auto app = platform::ReadPlistDictionary(program_path + kInfoPlist);
  const auto sys_version = Value(sys, kVersionKey);
  const auto app_version = Value(app, kVersionKey);
  const auto sys_name = Value(sys, kNameKey);
  const auto app_name = Value(app, kNameKey);
  if (!sys_name) {
    KVLOGI(kLogTag, "audio driver bundle name string not found in system");
    return true;
  }
  if (!app_name) {
    KVLOGI(kLogTag, "audio driver bundle name string not found in package");
    return false;
  }
  if (*sys_name != *app_name) {
    KVLOGI(kLogTag, "audio driver bundle name not equal, system = {}, app = {}", *sys_name, *app_name);
    return true;
  }
  return sys_version && app_version && *sys_version != *app_version;
}

bool SpeakerImpl::SystemDriverIsInstalled() { return !IsNeedUpdateDriver(program_driver_path_, system_driver_path_); }

bool SpeakerImpl::ShouldUpdateDriver() {
  if (installing_.load()) {
    KVLOGI(kLogTag, "install process exists, return false");
    return false;
  }
  const bool ret = IsNeedUpdateDriver(program_driver_path_, system_driver_path_);
  KVLOGI(kLogTag, "should update speaker driver, ret = {}", ret);
  if (ret) return true;
  const bool found = CanFindAudioDevce();
  KVLOGI(kLogTag, "try find audio device, ret = {}", found);
  return false;
}

bool SpeakerImpl::CanFindAudioDevce() {
  platform::AudioObjectId device = 0;
  uint32_t size = sizeof(device);
  platform::AudioPropertyAddress address{platform::audio_selector::kTranslateUidToDevice,
                                         platform::audio_scope::kGlobal, 0};
  const int32_t status = platform::CurrentAudioHal()->GetPropertyData(
      platform::kAudioSystemObjectId, address, uint32_t(device_uid_.size()), device_uid_.data(), &size, &device);
  if (status == 0 && device != 0) return true;
  KVLOGE(kLogTag, "Fail to Find Device by HardwareId({}): {}", device_uid_, status);
  return false;
}

void SpeakerImpl::ResetIsCanceled() { utils::ResetIsCanceled(); }

bool SpeakerImpl::HasOldDriver() {
  // The signing query runs elevated; its output (stdout and stderr) is read
  // from the run.
  JxPrivilegedTask task(platform::CommandScript{{"codesign", "-dvv", OldDriverPath()}});
  if (task.launch() != 0) return false;
  task.waitUntilExit();
  if (task.terminationStatus() != 0) return false;
  const std::string out = task.outputFileHandle();
  return !out.empty() && out.find(kOldDriverMaker) != std::string::npos;
}

void SpeakerImpl::RemoveListener() {
  std::shared_ptr<Listener> old;
  {
    std::lock_guard<std::mutex> lock(listener_mutex_);
    old.swap(listener_);
  }
  if (old) platform::CurrentAudioHal()->RemovePropertyListener(old->token);
}

bool SpeakerImpl::InstallDriver() {
  const std::string source = program_driver_path_;
  KVLOGI(kLogTag, "install audio driver start, path = {}", source);
  std::unique_lock<std::mutex> lock(install_mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    KVLOGI(kLogTag, "other thread run install driver, exit");
    return false;
  }
  if (!IsAudioDriver(source)) {
    KVLOGE(kLogTag, "input path not audio driver file");
    return false;
  }

  const std::string hal_folder = HalFolder();
  platform::CommandScript script;
  if (HasOldDriver()) {
    KVLOGI(kLogTag, "find the old sound flower driver, will append remove script");
    script.Then({"kextunload", OldDriverPath()});
    script.Then({"rm", "-rf", OldDriverPath()});
  }
  if (!Exists(hal_folder)) script.Then({"mkdir", "-p", hal_folder});
  if (Exists(system_driver_path_)) script.Then({"rm", "-rf", system_driver_path_});
  script.Then({"cp", "-rf", source, hal_folder});
  script.Then({"killall", "-9", "-c", "coreaudiod", "-u", "_coreaudiod"});

  const Timing t = timing();
  auto semaphore = std::make_shared<Semaphore>();
  const std::string out_id = audio_device_manager_->GetDefaultDeviceId(false);
  const std::string in_id = audio_device_manager_->GetDefaultDeviceId(true);
  const AudioDeviceInfo out_info = audio_device_manager_->GetDeviceInfo(out_id);
  const AudioDeviceInfo in_info = audio_device_manager_->GetDeviceInfo(in_id);
  KVLOGI(kLogTag, "before install the audio driver, default output id = {}", out_id);
  KVLOGI(kLogTag, "before install the audio driver, default input id = {}", in_id);

  auto hal = platform::CurrentAudioHal();
  auto devices = audio_device_manager_;
  const std::string system_path = system_driver_path_;
  auto body = [devices, out_id, in_id, semaphore, system_path, pause = t.listener_pause] {
    KVLOGI(kLogTag, "did recive kAudioHardwarePropertyDevices change");
    if (!IsAudioDriver(system_path)) return;
    if (!devices->SetDefaultDeviceById(out_id, false)) {
      KVLOGE(kLogTag, "reset default output device failed, id = {}", out_id);
    }
    if (!devices->SetDefaultDeviceById(in_id, true)) {
      KVLOGE(kLogTag, "reset default input device failed, id = {}", in_id);
    }
    std::this_thread::sleep_for(pause);
    semaphore->Signal();
  };
  auto listener = std::make_shared<Listener>();
  listener->token = hal->AddPropertyListener(
      platform::kAudioSystemObjectId, {platform::audio_selector::kDevices, platform::audio_scope::kGlobal, 0},
      [body](platform::AudioObjectId, const platform::AudioPropertyAddress&) { platform::GlobalQueue().Async(body); });
  std::shared_ptr<Listener> replaced;
  {
    std::lock_guard<std::mutex> guard(listener_mutex_);
    replaced.swap(listener_);
    listener_ = listener;
  }
  if (replaced) hal->RemovePropertyListener(replaced->token);

  KVLOGI(kLogTag, "run command = {}", platform::FormatScript(script));
  installing_ = true;
  if (!utils::RunSudoCommand(script)) {
    KVLOGE(kLogTag, "fatal error  install driver fail");
    RemoveListener();
    installing_ = false;
    return false;
  }

  bool ok = semaphore->WaitFor(t.wait_limit);
  if (!ok) {
    KVLOGE(kLogTag, "no device list change after {} ms, install audio driver fail", t.wait_limit.count());
  } else {
    KVLOGI(kLogTag, "wait coreaudiod process to restart");
    const auto deadline = std::chrono::steady_clock::now() + t.wait_limit;
    while (!(ok = CanFindAudioDevce())) {
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(t.poll_interval);
    }
    if (ok) {
      KVLOGI(kLogTag, "coreaudiod process to restart");
    } else {
      KVLOGE(kLogTag, "audio device not found after {} ms, install audio driver fail", t.wait_limit.count());
    }
  }
  RemoveListener();
  if (!ok) {
    installing_ = false;
    return false;
  }

  const std::string new_out = audio_device_manager_->GetDefaultDeviceId(false);
  const std::string new_in = audio_device_manager_->GetDefaultDeviceId(true);
  KVLOGI(kLogTag, "after install the audio driver, default output id = {}", new_out);
  KVLOGI(kLogTag, "after install the audio driver, default input id = {}", new_in);
  KVLOGI(kLogTag, "set speaker volume = {}, mic volume = {}", out_info.volume, in_info.volume);
  audio_device_manager_->SetVolume(new_out, out_info.volume);
  audio_device_manager_->SetVolume(new_in, in_info.volume);
  KVLOGI(kLogTag, "install audio driver success");
  installing_ = false;
  return true;
}

}  // namespace driver_manager
