// Registers one parameter and changes it as a profiler viewer does.
#include <tracyplus/profiler.h>
#include <tracyplus/tracy_addon.h>

#include <cstdio>

int main() {
  int value = 0;
  tracyplus::ParameterRegister("consumer_gain", false, 3,
                               [](void* data, int v) { *static_cast<int*>(data) = v; }, &value);
  const auto parameters = tracyplus::profiler::Parameters();
  for (const auto& p : parameters) std::printf("parameter=%u %s %d\n", p.index, p.name.c_str(), p.value);
  tracyplus::profiler::SetParameter(0, 42);
  std::printf("value=%d\n", value);
  return 0;
}
