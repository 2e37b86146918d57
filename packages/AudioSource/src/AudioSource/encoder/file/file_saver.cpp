#include "AudioSource/encoder/file/file_saver.h"

#include "kvlog/log_fmt.h"

namespace audiosource {

std::string FileSaver::Builder::GetName() const { return "FileSaver"; }
std::vector<std::string> FileSaver::Builder::GetSupportedCodecs() const { return {"opus"}; }
int32_t FileSaver::Builder::GetPriority() const { return 0; }

std::unique_ptr<IAudioEncoder> FileSaver::Builder::Build(const std::string& codec, const PcmFormat& format) {
  auto saver = std::make_unique<FileSaver>();
  if (saver->Init(codec, format)) return saver;
  KVLOGI("AUDIO_SOURCE", "Fail to create {} encoder", saver->GetName());
  return nullptr;
}

std::string FileSaver::GetName() const { return "FileSaver"; }

void FileSaver::SetOutput(AudioOutputCallback output) { output_ = std::move(output); }

bool FileSaver::Init(const std::string&, const PcmFormat&) {
  // A second open fails; the open file stays writable.
  if (file_.is_open()) return false;
  file_.open("./out.pcm", std::ios::binary | std::ios::out | std::ios::trunc);
  if (file_.is_open()) file_.clear();
  return file_.is_open();
}

bool FileSaver::Encode(const uint8_t* data, uint32_t size) {
  if (size) file_.write(reinterpret_cast<const char*>(data), size);
  return true;
}

}  // namespace audiosource
