// Logs argv[2] into a run file under the folder argv[1]; prints the folder
// the library reports.
#include <kvlog/log.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  kvlog::v3::SetEnv("KVLOG_FILE_DIR", argv[1], true);
  kvlog::v3::SetEnv("KVLOG_SINKS", "file", true);
  kvlog::v3::Init("kvlog_consumer");
  kvlog::v3::Logi(kvlog::FileName(__FILE__), __LINE__, __func__, "consumer", argv[2]);
  kvlog::v3::Flush();
  std::printf("dir=%s\n", kvlog::v3::GetLogFileDirectory());
  return 0;
}
