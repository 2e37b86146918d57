#include "platform/audio/pulse_driver_devices.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pulse/pulseaudio.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "kvlog/log_fmt.h"
#include "platform/audio/pulse_connection.h"
#include "platform/log_tag.h"

namespace platform {

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kChannels = 2;
constexpr size_t kFrameBytes = kChannels * sizeof(float);
// 10 ms of samples per datagram to the output port.
constexpr size_t kDatagramBytes = kRate / 100 * kFrameBytes;
constexpr char kOwnerKey[] = "corvane.driver.pid=";
// How often the output asks whether a stream plays into its sink.
constexpr std::chrono::milliseconds kPlayingCheck{20};

using Answer = PulseAnswer;

void DefaultSourceAnswer(pa_context*, const pa_server_info* info, void* data) {
  auto* a = static_cast<Answer*>(data);
  if (info && info->default_source_name) a->text = info->default_source_name;
  if (info && info->default_sink_name) a->text += std::string("\n") + info->default_sink_name;
  a->success = info != nullptr;
  a->connection->Signal();
}

void SinkIndexAnswer(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* a = static_cast<Answer*>(data);
  if (info) a->index = info->index;
  if (eol) a->connection->Signal();
}

struct ModuleEntry {
  uint32_t index;
  std::string name;
  std::string argument;
};

struct ModuleList {
  explicit ModuleList(PulseConnection* c) : connection(c) {}
  PulseConnection* connection;
  std::vector<ModuleEntry> modules;
};

void ModuleListAnswer(pa_context*, const pa_module_info* info, int eol, void* data) {
  auto* l = static_cast<ModuleList*>(data);
  if (info) l->modules.push_back({info->index, info->name ? info->name : "", info->argument ? info->argument : ""});
  if (eol) l->connection->Signal();
}

// Name -> owning module, for the sources (input) or sinks (output).
struct NameOwners {
  explicit NameOwners(PulseConnection* c) : connection(c) {}
  PulseConnection* connection;
  std::map<std::string, uint32_t> owners;
};

void SourceOwnersAnswer(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto* n = static_cast<NameOwners*>(data);
  if (info && info->name) n->owners[info->name] = info->owner_module;
  if (eol) n->connection->Signal();
}

void SinkOwnersAnswer(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* n = static_cast<NameOwners*>(data);
  if (info && info->name) n->owners[info->name] = info->owner_module;
  if (eol) n->connection->Signal();
}

// The owner's process id in a driver module's arguments, 0 when none.
long OwnerOf(const std::string& argument) {
  const size_t at = argument.find(kOwnerKey);
  if (at == std::string::npos) return 0;
  const char* digits = argument.c_str() + at + std::strlen(kOwnerKey);
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  return end != digits && pid > 0 ? pid : 0;
}

bool ProcessGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// A folder of this user for the source's pipe; "" on failure.
std::string MakePipeFolder() {
  std::string base = "/tmp";
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    const std::string r = run;
    if (!r.empty() && r.find_first_of("'\"\\ ") == std::string::npos) base = r;
  }
  std::string tmpl = base + "/corvane-audio-XXXXXX";
  if (!mkdtemp(tmpl.data())) return "";
  return tmpl;
}

}  // namespace

struct PulseDriverDevices::Device {
  std::string uid;
  bool input = true;
  uint32_t module = PA_INVALID_INDEX;
  bool hidden = true;
  int32_t port = 0;
  // Input: the UDP socket, the pipe's write end, its folder, the forwarder.
  int udp = -1;
  int fifo = -1;
  int wake = -1;
  std::string folder;
  std::thread forwarder;
  std::atomic<bool> drop{false};
  // Output: the monitor's record stream and the socket it sends from.
  pa_stream* stream = nullptr;
  int sender = -1;
  std::atomic<int32_t> send_port{0};
  // Loop thread: the sink, whether a stream plays into it, the pending ask.
  std::vector<uint8_t> pending;
  uint32_t sink = PA_INVALID_INDEX;
  bool playing = false;
  int players = 0;
  pa_operation* ask = nullptr;
  std::chrono::steady_clock::time_point asked{};
};

bool PulseDriverDevices::IsDriverUid(const std::string& uid) { return uid == kOutputUid || uid == kInputUid; }

PulseDriverDevices::PulseDriverDevices(PulseConnection* connection) : connection_(connection) {}

PulseDriverDevices::~PulseDriverDevices() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [uid, device] : devices_) Unload(*device);
  devices_.clear();
}

bool PulseDriverDevices::Loaded(const std::string& uid) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return devices_.count(uid) != 0;
}

bool PulseDriverDevices::Hidden(const std::string& uid) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(uid);
  return it == devices_.end() || it->second->hidden;
}

void PulseDriverDevices::SetHidden(const std::string& uid, bool hidden) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(uid);
  if (it != devices_.end()) it->second->hidden = hidden;
}

int32_t PulseDriverDevices::Port(const std::string& uid) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(uid);
  if (it == devices_.end()) return 0;
  return it->second->input ? it->second->port : it->second->send_port.load();
}

int32_t PulseDriverDevices::Clear(const std::string& uid) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(uid);
  if (it == devices_.end() || !it->second->input) return audio_status::kBadObject;
  // The forwarder holds nothing; the datagrams waiting on the socket go.
  it->second->drop = true;
  const uint64_t one = 1;
  (void)!write(it->second->wake, &one, sizeof(one));
  return audio_status::kOk;
}

int32_t PulseDriverDevices::Use(const std::string& uid, bool in_use) {
  if (!IsDriverUid(uid)) return audio_status::kIllegalOperation;
  if (in_use && !Loaded(uid)) RemoveLeftovers();
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(uid);
  if (!in_use) {
    if (it == devices_.end()) return audio_status::kOk;
    Unload(*it->second);
    devices_.erase(it);
    KVLOGI(kLogTag, "audio driver: {} removed", uid);
    return audio_status::kOk;
  }
  if (it != devices_.end()) return audio_status::kOk;
  return Load(uid);
}

int PulseDriverDevices::RemoveLeftovers() {
  PulseLock lock(*connection_);
  ModuleList list(connection_);
  if (!connection_->Wait(pa_context_get_module_info_list(connection_->context(), ModuleListAnswer, &list))) return 0;
  int removed = 0;
  for (const auto& m : list.modules) {
    const long owner = OwnerOf(m.argument);
    if (owner == 0 || owner == getpid() || !ProcessGone(owner)) continue;
    if (m.name != "module-pipe-source" && m.name != "module-null-sink") continue;
    Answer done(connection_);
    if (connection_->Wait(pa_context_unload_module(connection_->context(), m.index, PulseSuccessAnswer, &done)) &&
        done.success) {
      ++removed;
      KVLOGI(kLogTag, "audio driver: unloaded module {} left by process {}", m.index, owner);
      // The pipe of a source left behind, and its folder.
      const size_t at = m.argument.find("file='");
      if (at != std::string::npos) {
        const size_t end = m.argument.find('\'', at + 6);
        const std::string file = m.argument.substr(at + 6, end - at - 6);
        const size_t slash = file.rfind('/');
        if (slash != std::string::npos && file.find("/corvane-audio-") != std::string::npos) {
          struct stat st {};
          if (lstat(file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) unlink(file.c_str());
          rmdir(file.substr(0, slash).c_str());
        }
      }
    }
  }
  return removed;
}

int32_t PulseDriverDevices::Load(const std::string& uid) {
  auto device = std::make_unique<Device>();
  device->uid = uid;
  device->input = uid == kInputUid;
  const char* description = kDeviceName;
  const std::string properties = std::string("'device.description=\"") + description + "\" " + kOwnerKey +
                                 std::to_string(getpid()) + "'";
  std::string module;
  std::string args;
  if (device->input) {
    device->folder = MakePipeFolder();
    if (device->folder.empty()) {
      KVLOGE(kLogTag, "audio driver: no folder for the pipe of {}: {}", uid, std::strerror(errno));
      return audio_status::kUnspecified;
    }
    module = "module-pipe-source";
    args = "source_name=" + uid + " file='" + device->folder + "/source' format=float32le rate=48000 channels=2" +
           " source_properties=" + properties;
  } else {
    module = "module-null-sink";
    args = "sink_name=" + uid + " format=float32le rate=48000 channels=2 sink_properties=" + properties;
  }

  auto fail = [&](const std::string& why) {
    KVLOGE(kLogTag, "audio driver: {} not made: {}", uid, why);
    Unload(*device);
    return audio_status::kUnspecified;
  };
  {
    PulseLock lock(*connection_);
    pa_context* ctx = connection_->context();
    if (!connection_->Good()) return fail("no connection to the sound server");
    NameOwners owners(connection_);
    connection_->Wait(device->input ? pa_context_get_source_info_list(ctx, SourceOwnersAnswer, &owners)
                                    : pa_context_get_sink_info_list(ctx, SinkOwnersAnswer, &owners));
    if (owners.owners.count(uid)) return fail("another program has a device of that name");
    Answer defaults(connection_);
    connection_->Wait(pa_context_get_server_info(ctx, DefaultSourceAnswer, &defaults));
    Answer loaded(connection_);
    if (!connection_->Wait(pa_context_load_module(ctx, module.c_str(), args.c_str(), PulseIndexAnswer, &loaded)) ||
        !loaded.success) {
      return fail("the sound server refused " + module + ": " + connection_->LastError());
    }
    device->module = loaded.index;
    // A hidden device never becomes the default on its own.
    Answer after(connection_);
    connection_->Wait(pa_context_get_server_info(ctx, DefaultSourceAnswer, &after));
    const size_t cut = defaults.text.find('\n');
    const std::string before_source = defaults.text.substr(0, cut);
    const std::string before_sink = cut == std::string::npos ? "" : defaults.text.substr(cut + 1);
    const size_t cut2 = after.text.find('\n');
    const std::string now_source = after.text.substr(0, cut2);
    const std::string now_sink = cut2 == std::string::npos ? "" : after.text.substr(cut2 + 1);
    Answer reset(connection_);
    if (device->input && now_source == uid && !before_source.empty() && before_source != uid)
      connection_->Wait(pa_context_set_default_source(ctx, before_source.c_str(), PulseSuccessAnswer, &reset));
    if (!device->input && now_sink == uid && !before_sink.empty() && before_sink != uid)
      connection_->Wait(pa_context_set_default_sink(ctx, before_sink.c_str(), PulseSuccessAnswer, &reset));
  }

  if (device->input) {
    device->fifo = open((device->folder + "/source").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (device->fifo < 0) return fail(std::string("pipe: ") + std::strerror(errno));
    device->udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (device->udp < 0 || bind(device->udp, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(device->udp, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return fail(std::string("socket: ") + std::strerror(errno));
    }
    device->port = ntohs(address.sin_port);
    device->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (device->wake < 0) return fail(std::string("eventfd: ") + std::strerror(errno));
    Device* d = device.get();
    device->forwarder = std::thread([d] {
      std::vector<uint8_t> buffer(65536);
      int capacity = fcntl(d->fifo, F_GETPIPE_SZ);
      if (capacity <= 0) capacity = 65536;
      for (;;) {
        pollfd fds[2] = {{d->udp, POLLIN, 0}, {d->wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
          if (errno == EINTR) continue;
          return;
        }
        if (fds[1].revents) {
          uint64_t value = 0;
          (void)!read(d->wake, &value, sizeof(value));
          if (d->udp < 0 || !d->drop.exchange(false)) return;
          while (recv(d->udp, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
          }
          continue;
        }
        const ssize_t n = recv(d->udp, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n <= 0) continue;
        const size_t whole = static_cast<size_t>(n) / kFrameBytes * kFrameBytes;
        int queued = 0;
        // Whole datagrams only, so that the frames stay aligned.
        if (whole == 0 || ioctl(d->fifo, FIONREAD, &queued) != 0 || capacity - queued < static_cast<int>(whole))
          continue;
        (void)!write(d->fifo, buffer.data(), whole);
      }
    });
  } else {
    device->sender = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (device->sender < 0) return fail(std::string("socket: ") + std::strerror(errno));
  }
  KVLOGI(kLogTag, "audio driver: {} made (module {})", uid, device->module);
  devices_[uid] = std::move(device);
  return audio_status::kOk;
}

namespace {

void PlayersAnswer(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
  auto* d = static_cast<PulseDriverDevices::Device*>(data);
  if (info && info->sink == d->sink && !info->corked) ++d->players;
  if (eol > 0) d->playing = d->players > 0;
}

// Like a driver whose IO runs only while a client plays into it, the output
// sends only while a stream plays into its sink; the monitor's silence
// otherwise goes nowhere.
void CheckPlaying(pa_stream* stream, PulseDriverDevices::Device* d) {
  if (d->ask && pa_operation_get_state(d->ask) == PA_OPERATION_RUNNING) return;
  if (d->ask) {
    pa_operation_unref(d->ask);
    d->ask = nullptr;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - d->asked < kPlayingCheck) return;
  d->asked = now;
  d->players = 0;
  d->ask = pa_context_get_sink_input_info_list(pa_stream_get_context(stream), PlayersAnswer, d);
}

void MonitorRead(pa_stream* stream, size_t, void* data) {
  auto* d = static_cast<PulseDriverDevices::Device*>(data);
  CheckPlaying(stream, d);
  const void* bytes = nullptr;
  size_t size = 0;
  while (pa_stream_readable_size(stream) > 0) {
    if (pa_stream_peek(stream, &bytes, &size) < 0) return;
    if (size == 0) return;
    const int32_t port = d->send_port.load();
    if (!d->playing) d->pending.clear();
    if (bytes && port > 0 && d->playing) {
      const auto* p = static_cast<const uint8_t*>(bytes);
      d->pending.insert(d->pending.end(), p, p + size);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      size_t at = 0;
      while (d->pending.size() - at >= kDatagramBytes) {
        (void)!sendto(d->sender, d->pending.data() + at, kDatagramBytes, 0, reinterpret_cast<sockaddr*>(&address),
                      sizeof(address));
        at += kDatagramBytes;
      }
      d->pending.erase(d->pending.begin(), d->pending.begin() + static_cast<long>(at));
    }
    pa_stream_drop(stream);
  }
}

void StreamState(pa_stream*, void* data) { static_cast<PulseConnection*>(data)->Signal(); }

}  // namespace

int32_t PulseDriverDevices::SetOutputPort(const std::string& uid, int32_t port) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = devices_.find(uid);
  if (it == devices_.end() || it->second->input) return audio_status::kBadObject;
  if (port < 0 || port > 65535) return audio_status::kIllegalOperation;
  Device& d = *it->second;
  d.send_port = port;
  PulseLock pulse(*connection_);
  if (port == 0 || d.stream) return audio_status::kOk;
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
  d.stream = pa_stream_new(connection_->context(), "driver output", &spec, nullptr);
  if (!d.stream) {
    KVLOGE(kLogTag, "audio driver: no stream for {}: {}", uid, connection_->LastError());
    return audio_status::kUnspecified;
  }
  Answer sink(connection_);
  connection_->Wait(pa_context_get_sink_info_by_name(connection_->context(), uid.c_str(), SinkIndexAnswer, &sink));
  d.sink = sink.index;
  d.playing = false;
  pa_stream_set_state_callback(d.stream, StreamState, connection_);
  pa_stream_set_read_callback(d.stream, MonitorRead, &d);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(kDatagramBytes);
  const std::string monitor = uid + ".monitor";
  if (pa_stream_connect_record(d.stream, monitor.c_str(), &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
    KVLOGE(kLogTag, "audio driver: recording {} failed: {}", monitor, connection_->LastError());
    pa_stream_unref(d.stream);
    d.stream = nullptr;
    return audio_status::kUnspecified;
  }
  pa_stream_state_t state;
  while ((state = pa_stream_get_state(d.stream)) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(connection_->loop());
  if (state != PA_STREAM_READY) {
    KVLOGE(kLogTag, "audio driver: recording {} failed: {}", monitor, connection_->LastError());
    pa_stream_set_read_callback(d.stream, nullptr, nullptr);
    pa_stream_set_state_callback(d.stream, nullptr, nullptr);
    pa_stream_disconnect(d.stream);
    pa_stream_unref(d.stream);
    d.stream = nullptr;
    return audio_status::kUnspecified;
  }
  return audio_status::kOk;
}

// Under mutex_.
void PulseDriverDevices::Unload(Device& d) {
  if (d.forwarder.joinable()) {
    const uint64_t one = 1;
    d.drop = false;
    (void)!write(d.wake, &one, sizeof(one));
    d.forwarder.join();
  }
  {
    PulseLock lock(*connection_);
    if (d.ask) {
      pa_operation_cancel(d.ask);
      pa_operation_unref(d.ask);
      d.ask = nullptr;
    }
    if (d.stream) {
      pa_stream_set_read_callback(d.stream, nullptr, nullptr);
      pa_stream_set_state_callback(d.stream, nullptr, nullptr);
      pa_stream_disconnect(d.stream);
      pa_stream_unref(d.stream);
      d.stream = nullptr;
    }
    if (d.module != PA_INVALID_INDEX) {
      Answer done(connection_);
      if (!connection_->Wait(pa_context_unload_module(connection_->context(), d.module, PulseSuccessAnswer, &done)) ||
          !done.success) {
        KVLOGE(kLogTag, "audio driver: unloading module {} of {} failed", d.module, d.uid);
      }
      d.module = PA_INVALID_INDEX;
    }
  }
  for (int* fd : {&d.udp, &d.fifo, &d.wake, &d.sender}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (!d.folder.empty()) {
    unlink((d.folder + "/source").c_str());
    rmdir(d.folder.c_str());
    d.folder.clear();
  }
}

}  // namespace platform
