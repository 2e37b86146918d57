// Reads plain files of the local file system.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "file_transfer/sender/file_reader/i_file_reader.h"

namespace vexa {
namespace transfer {

class DefaultFileReader : public IFileReader {
 public:
  explicit DefaultFileReader(const std::string& filepath);

  void SetFilePath(const std::string& filepath) override;
  std::string GetFilePath() override;
  bool IsExist() const override;
  bool Open() override;
  void Close() override;
  uint64_t Size() override;
  // True at end of file and on a failed stream.
  bool Eof() override;
  int Read(std::vector<uint8_t>& buffer, int n) override;

 private:
  std::string filepath_;
  std::shared_ptr<std::ifstream> stream_;
};

class DefaultFileReaderFactory : public IFileReaderFactory {
 public:
  std::unique_ptr<IFileReader> CreateFileReader(const std::string& filepath) override;
};

}  // namespace transfer
}  // namespace vexa
