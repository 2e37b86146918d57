// A file through our file-transfer services on loopback (UDC with "crypto"
// and "stream_split"), from SendFiles to the saved, MD5-checked copy, in
// both directions; against the work each side must do anyway: a raw
// loopback TCP copy by socat, and md5sum of the file. Prints MB/s of each
// and ours over the slower anchor. Every copy, ours and socat's, is compared
// with the source by cmp after its timed run, besides our MD5 verdict.
// FT_BENCH_BYTES sets the size (1 GiB).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "file_transfer/receiver/file_transfer_receiver.h"
#include "file_transfer/sender/file_transfer_sender.h"
#include "receiver/file_transfer_host.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

uint64_t Bytes() {
  const char* env = std::getenv("FT_BENCH_BYTES");
  return env != nullptr ? std::strtoull(env, nullptr, 10) : (uint64_t{1} << 30);
}

// The source file and a scratch directory on the same file system.
struct Files {
  Files() {
    char pattern[] = "/tmp/ft-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    source = dir + "/source.bin";
    std::ofstream out(source, std::ios::binary);
    std::mt19937_64 rng(42);
    std::vector<uint64_t> block(1 << 17);
    for (uint64_t left = Bytes(); left > 0;) {
      for (auto& w : block) w = rng();
      const uint64_t n = std::min<uint64_t>(left, block.size() * sizeof(uint64_t));
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
      left -= n;
    }
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Scratch(const std::string& name) const {
    const std::string path = dir + "/" + name;
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
    return path;
  }
  std::string dir;
  std::string source;
};

Files& TheFiles() {
  static Files files;
  return files;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The copy holds the source's bytes; checked outside the timed part.
bool SameAsSource(const std::string& copy) {
  const pid_t child = Spawn({"cmp", "-s", TheFiles().source, copy});
  return child > 0 && Wait(child) == 0;
}

uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Our services in a client facade and hosted on the test receiver.
struct Pair {
  Pair() {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    vexa::v1::Config::SetPortRange({0, 0});
    vexa = std::make_unique<vexa::v1::Vexa>("client-uuid");
    sender = std::make_shared<vexa::transfer::FileTransferSender>(vexa->GetExecutor());
    receiver = std::make_shared<vexa::transfer::FileTransferReceiver>(vexa->GetExecutor());
    receiver_events = std::make_shared<testpeer::ReceiverRecorder>(receiver);
    sender->SetListener(sender_events);
    receiver->SetListener(receiver_events);
    vexa->AddService(sender);
    vexa->AddService(receiver);
    host = std::make_unique<testpeer::HostFileTransfer>(TheFiles().Scratch("host"));
    testpeer::ReceiverConfig config;
    host->AddTo(config);
    peer = std::make_unique<testpeer::TestReceiver>(config);
    peer->Start();
    auto done = std::make_shared<std::promise<std::string>>();
    vexa->Connect(peer->Ip(), peer->Port(), [done](const std::string& id, std::error_code) { done->set_value(id); });
    auto future = done->get_future();
    if (future.wait_for(30s) == std::future_status::ready) session = future.get();
  }
  ~Pair() {
    vexa.reset();
    sender.reset();
    receiver.reset();
    peer.reset();
    host.reset();
  }
  std::unique_ptr<vexa::v1::Vexa> vexa;
  std::shared_ptr<vexa::transfer::FileTransferSender> sender;
  std::shared_ptr<vexa::transfer::FileTransferReceiver> receiver;
  std::shared_ptr<testpeer::SenderRecorder> sender_events = std::make_shared<testpeer::SenderRecorder>();
  std::shared_ptr<testpeer::ReceiverRecorder> receiver_events;
  std::unique_ptr<testpeer::HostFileTransfer> host;
  std::unique_ptr<testpeer::TestReceiver> peer;
  std::string session;
};

void BM_OursClientToHost(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    Pair pair;
    if (pair.session.empty()) {
      state.SkipWithError("no session");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    pair.sender->SendFiles(pair.session, {files.source});
    if (!pair.host->ReceiverEvents().WaitForText("source.bin:Succeed", 600s)) {
      state.SkipWithError("no copy");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!SameAsSource(files.dir + "/host/source.bin")) {
      state.SkipWithError("the saved copy differs from the source");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Bytes()));
}

void BM_OursHostToClient(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    Pair pair;
    if (pair.session.empty()) {
      state.SkipWithError("no session");
      return;
    }
    const std::string save_dir = files.Scratch("client");
    pair.receiver->SetSaveDir(save_dir);
    const auto start = std::chrono::steady_clock::now();
    pair.host->Sender().SendFiles("client-uuid", {files.source});
    if (!pair.receiver_events->WaitForText("source.bin:Succeed", 600s)) {
      state.SkipWithError("no copy");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!SameAsSource(save_dir + "/source.bin")) {
      state.SkipWithError("the saved copy differs from the source");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Bytes()));
}

void BM_AnchorSocatCopy(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    const std::string copy = files.Scratch("socat") + "/copy.bin";
    const std::string port = std::to_string(FreePort());
    const pid_t listener = Spawn({"socat", "-u", "-b", "65536", "TCP-LISTEN:" + port + ",bind=127.0.0.1,reuseaddr",
                                  "CREATE:" + copy});
    if (listener < 0) {
      state.SkipWithError("no socat");
      return;
    }
    // The writer is retried until the listener is up; timed from its start.
    double seconds = 0;
    bool ok = false;
    for (int attempt = 0; attempt < 200 && !ok; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      const pid_t writer = Spawn({"socat", "-u", "-b", "65536", "FILE:" + files.source, "TCP:127.0.0.1:" + port});
      ok = writer > 0 && Wait(writer) == 0;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!ok) std::this_thread::sleep_for(10ms);
    }
    if (!ok) ::kill(listener, SIGTERM);
    Wait(listener);
    if (!ok) {
      state.SkipWithError("socat copy failed");
      return;
    }
    state.SetIterationTime(seconds);
    if (!SameAsSource(copy)) {
      state.SkipWithError("socat's copy differs from the source");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Bytes()));
}

void BM_AnchorMd5sum(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = Spawn({"sh", "-c", "md5sum '" + files.source + "' > /dev/null"});
    if (child < 0 || Wait(child) != 0) {
      state.SkipWithError("md5sum failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Bytes()));
}

BENCHMARK(BM_OursClientToHost)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursHostToClient)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorSocatCopy)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorMd5sum)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double mb = 1e6;
  const double socat = reporter.Rate("BM_AnchorSocatCopy/iterations:2/manual_time");
  const double md5 = reporter.Rate("BM_AnchorMd5sum/iterations:2/manual_time");
  const double slower = std::min(socat, md5);
  std::printf("load %s\n", benchratio::LoadAverage().c_str());
  std::printf("anchor socat copy %.1f MB/s, md5sum %.1f MB/s\n", socat / mb, md5 / mb);
  for (const char* name : {"BM_OursClientToHost/iterations:2/manual_time", "BM_OursHostToClient/iterations:2/manual_time"}) {
    const double ours = reporter.Rate(name);
    if (ours > 0 && slower > 0) {
      std::printf("%s %.1f MB/s, ratio to the slower anchor %.3f (target 0.8)\n", name, ours / mb, ours / slower);
    }
  }
  benchmark::Shutdown();
  return 0;
}
