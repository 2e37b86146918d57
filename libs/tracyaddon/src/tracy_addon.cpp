#include "tracyplus/tracy_addon.h"

#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "tracyplus/persisted_names.h"
#include "tracyplus/profiler.h"

namespace tracyplus {

namespace {

constexpr uint32_t kMaxParameters = 256;
constexpr uint32_t kMaxNames = 2048;
constexpr const char* kExceedNames = "ExceedNamesCountLimit";

// Never freed: read on hot paths until the very end of the process.
std::atomic<bool>* gStartup = new std::atomic<bool>(false);
std::once_flag gFlag;
// Destroyed at exit: clears the flag and shuts the profiler down.
std::shared_ptr<void> gTracyGuard;
thread_local bool tNamed = false;

std::atomic<uint32_t> gParameterCounter{0};
std::atomic<uint32_t> gNameCounter{1};

std::vector<Record>& ParameterTable() {
  static std::vector<Record> table(kMaxParameters);
  return table;
}

std::vector<std::string>& NameTable() {
  static std::vector<std::string> table = [] {
    std::vector<std::string> t(kMaxNames);
    t[0] = kExceedNames;
    return t;
  }();
  return table;
}

void InstallParameterCallback() {
  static std::once_flag once;
  std::call_once(once, [] {
    profiler::SetParameterHandler(&TracyParameterCallback, &ParameterTable());
    gParameterCounter.store(0);
  });
}

}  // namespace

void StartupTracy() {
  std::call_once(gFlag, [] {
    profiler::StartupProfiler();
    try {
      gTracyGuard = std::shared_ptr<void>(static_cast<void*>(nullptr), [](void*) {
        gStartup->store(false, std::memory_order_relaxed);
        profiler::ShutdownProfiler();
      });
    } catch (...) {
      gStartup->store(false, std::memory_order_relaxed);
      profiler::ShutdownProfiler();
      throw;
    }
  });
  gStartup->store(true, std::memory_order_relaxed);
}

bool Preprocess() {
  if (!gStartup->load(std::memory_order_relaxed)) return false;
  AutoSetTracyThreadName();
  return true;
}

void AutoSetTracyThreadName() {
  if (tNamed) return;
  tNamed = true;
  char name[256] = {0};
  if (::pthread_getname_np(::pthread_self(), name, sizeof(name)) != 0) return;
  if (name[0] != '\0') profiler::SetThreadName(name);
}

void ParameterRegister(const std::string& name, bool is_bool, int value, ParameterCallback callback, void* data) {
  auto& table = ParameterTable();
  InstallParameterCallback();
  const uint32_t index = gParameterCounter.fetch_add(1);
  if (index >= kMaxParameters) return;
  Record& record = table[index];
  record.name = name;
  record.callback = std::move(callback);
  record.data = data;
  profiler::ParameterSetup(index, record.name.c_str(), is_bool, value);
}

void TracyParameterCallback(void* table, uint32_t index, int32_t value) {
  auto* records = static_cast<std::vector<Record>*>(table);
  if (records == nullptr || index >= records->size()) return;
  const Record& record = (*records)[index];
  if (record.callback) record.callback(record.data, value);
}

const char* PersistName(const std::string& name) {
  auto& table = NameTable();
  const uint32_t slot = gNameCounter.fetch_add(1);
  if (slot >= kMaxNames) return table[0].c_str();
  table[slot] = name;
  return table[slot].c_str();
}

uint32_t PersistedNameCount() { return gNameCounter.load() - 1; }

}  // namespace tracyplus
