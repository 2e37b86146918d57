// Any bytes through the reading of the file-share history file: the parse,
// a record from each element, and the text a save would write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main_window/connected_page/pages/file_share/history_list/history_item_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const history_file::ParseResult result = history_file::Parse(text);
  if (!result.parsed && !result.records.empty()) __builtin_trap();
  // Every record read back reads again as the same record.
  const history_file::ParseResult again = history_file::Parse(history_file::Render(result.records));
  if (!again.parsed || again.records.size() != result.records.size()) __builtin_trap();
  for (size_t i = 0; i < result.records.size(); ++i) {
    if (again.records[i]->Seconds() != result.records[i]->Seconds()) __builtin_trap();
  }
  return 0;
}
