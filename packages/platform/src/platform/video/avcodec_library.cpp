#include "platform/video/avcodec_library.h"

#include <dlfcn.h>

#include <mutex>

#include "kvlog/log_fmt.h"

extern "C" {
#include <libavutil/macros.h>
}

namespace platform {

namespace {

constexpr const char kSoname[] = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);

template <typename F>
bool Resolve(void* handle, const char* name, F* out) {
  *out = reinterpret_cast<F>(::dlsym(handle, name));
  if (*out == nullptr) KVLOGE("PLATFORM", "{} has no {}", kSoname, name);
  return *out != nullptr;
}

const AvCodecLibrary* Open() {
  void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    KVLOGE("PLATFORM", "Cannot load {}: {}", kSoname, error ? error : "unknown error");
    return nullptr;
  }
  static AvCodecLibrary library;
  AvCodecLibrary& l = library;
  const bool ok = Resolve(handle, "avcodec_find_encoder_by_name", &l.find_encoder_by_name) &&
                  Resolve(handle, "avcodec_find_decoder_by_name", &l.find_decoder_by_name) &&
                  Resolve(handle, "avcodec_alloc_context3", &l.alloc_context3) &&
                  Resolve(handle, "avcodec_free_context", &l.free_context) &&
                  Resolve(handle, "avcodec_open2", &l.open2) &&
                  Resolve(handle, "avcodec_send_frame", &l.send_frame) &&
                  Resolve(handle, "avcodec_receive_packet", &l.receive_packet) &&
                  Resolve(handle, "avcodec_send_packet", &l.send_packet) &&
                  Resolve(handle, "avcodec_receive_frame", &l.receive_frame) &&
                  Resolve(handle, "avcodec_flush_buffers", &l.flush_buffers) &&
                  Resolve(handle, "av_packet_alloc", &l.packet_alloc) &&
                  Resolve(handle, "av_packet_free", &l.packet_free) &&
                  Resolve(handle, "av_packet_unref", &l.packet_unref) &&
                  Resolve(handle, "av_new_packet", &l.new_packet);
  // Kept open for the life of the process: contexts and packets outlive any one session.
  return ok ? &library : nullptr;
}

}  // namespace

const AvCodecLibrary* AvCodecLibrary::Get() {
  static const AvCodecLibrary* const library = Open();
  return library;
}

}  // namespace platform
