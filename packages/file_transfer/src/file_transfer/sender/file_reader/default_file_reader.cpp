#include "file_transfer/sender/file_reader/default_file_reader.h"

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/utils/file_utils.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

DefaultFileReader::DefaultFileReader(const std::string& filepath) : filepath_(filepath) {}

void DefaultFileReader::SetFilePath(const std::string& filepath) { filepath_ = filepath; }

std::string DefaultFileReader::GetFilePath() { return filepath_; }

bool DefaultFileReader::IsExist() const { return PathExists(filepath_); }

bool DefaultFileReader::Open() {
  stream_ = std::make_shared<std::ifstream>(filepath_, std::ios::in | std::ios::binary);
  return stream_->is_open();
}

void DefaultFileReader::Close() {
  if (stream_) stream_->close();
}

uint64_t DefaultFileReader::Size() { return GetFileSize(filepath_); }

bool DefaultFileReader::Eof() {
  if (!stream_) return true;
  return stream_->peek() == std::ifstream::traits_type::eof();
}

int DefaultFileReader::Read(std::vector<uint8_t>& buffer, int n) {
  if (!stream_ || n < 0) {
    buffer.clear();
    return -1;
  }
  buffer.assign(static_cast<size_t>(n), 0);
  stream_->read(reinterpret_cast<char*>(buffer.data()), n);
  buffer.resize(static_cast<size_t>(stream_->gcount()));
  if (stream_->good() || Eof()) return static_cast<int>(buffer.size());
  KVLOGE(kLogTag, "!ok");
  buffer.clear();
  return -1;
}

std::unique_ptr<IFileReader> DefaultFileReaderFactory::CreateFileReader(const std::string& filepath) {
  return std::make_unique<DefaultFileReader>(filepath);
}

}  // namespace transfer
}  // namespace vexa
