#include "orrin/manager/screen_share_manager.h"

#include <utility>

#include "orrin/object/screen_share_obj.h"

namespace kvs {

ScreenShareManager::ScreenShareManager(const std::shared_ptr<ScreenShareObj>& object) : object_(object) {}

bool ScreenShareManager::Start(utils::CastMode mode) {
  auto object = object_.lock();
  return object ? object->Start(mode) : false;
}

bool ScreenShareManager::Stop() {
  auto object = object_.lock();
  return object ? object->Stop() : false;
}

bool ScreenShareManager::Pause() {
  auto object = object_.lock();
  return object ? object->Pause() : false;
}

bool ScreenShareManager::Resume() {
  auto object = object_.lock();
  return object ? object->Resume() : false;
}

void ScreenShareManager::SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode) {
  if (auto object = object_.lock()) object->SetEncodeOption(mode, output_mode);
}

bool ScreenShareManager::IsCasting() {
  auto object = object_.lock();
  return object ? object->IsCasting() : false;
}

bool ScreenShareManager::SetVirtualDisplayResolution(int width, int height) {
  auto object = object_.lock();
  return object ? object->SetVirtualDisplayResolution(width, height) : false;
}

bool ScreenShareManager::OpenVirtualDisplay(bool open, unsigned long& display_id) {
  auto object = object_.lock();
  return object ? object->OpenVirtualDisplay(open, display_id) : false;
}

void ScreenShareManager::SetAspectRatioMode(utils::AspectRatioMode mode) {
  if (auto object = object_.lock()) object->SetAspectRatioMode(mode);
}

void ScreenShareManager::SetEncodeMode(utils::EncodeMode mode) {
  if (auto object = object_.lock()) object->SetEncodeMode(mode);
}

void ScreenShareManager::SetIQOMode(bool on) {
  if (auto object = object_.lock()) object->SetIQOMode(on);
}

void ScreenShareManager::RegisterWindowStatusCallback(std::function<void()> callback) {
  if (auto object = object_.lock()) object->RegisterWindowStatusCallback(std::move(callback));
}

void ScreenShareManager::SetVideoContent(std::shared_ptr<videosource::IVideoContent> content) {
  if (auto object = object_.lock()) object->SetVideoContent(std::move(content));
}

std::shared_ptr<videosource::IVideoContent> ScreenShareManager::GetVideoContent() {
  auto object = object_.lock();
  return object ? object->GetVideoContent() : nullptr;
}

void ScreenShareManager::SetBitrate(uint32_t bitrate) {
  if (auto object = object_.lock()) object->SetBitrate(bitrate);
}

void ScreenShareManager::RegisterOutFrameChangeCallback(std::function<void(uint32_t, uint32_t)> callback) {
  if (auto object = object_.lock()) object->RegisterOutFrameChangeCallback(std::move(callback));
}

void ScreenShareManager::RegisterIQOAvaliableCallback(std::function<void(bool)> callback) {
  if (auto object = object_.lock()) object->RegisterIQOAvaliableCallback(std::move(callback));
}

void ScreenShareManager::SetScreenOutPutMode(utils::OutputMode mode) {
  if (auto object = object_.lock()) object->SetScreenOutPutMode(mode);
}

void ScreenShareManager::SetMinFrameRate(int fps) {
  if (auto object = object_.lock()) object->SetMinFrameRate(fps);
}

void ScreenShareManager::SetAudioStart(bool start, bool force) {
  if (auto object = object_.lock()) object->EnableAudioSend(start, force);
}

bool ScreenShareManager::SetSessionAudit(bool lock) {
  auto object = object_.lock();
  return object ? object->SetSessionAudit(lock) : false;
}

void ScreenShareManager::ChooseScreen(const std::string& name) {
  if (auto object = object_.lock()) object->ChooseScreen(name);
}

void ScreenShareManager::NotifyRemoteScreenNameVisible(bool visible) {
  if (auto object = object_.lock()) object->NotifyRemoteScreenNameVisible(visible);
}

}  // namespace kvs
