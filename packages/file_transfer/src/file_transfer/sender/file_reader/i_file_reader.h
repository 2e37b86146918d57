// How the sending side examines and reads a local file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexa {
namespace transfer {

class IFileReader {
 public:
  virtual ~IFileReader() = default;
  virtual void SetFilePath(const std::string& filepath) = 0;
  virtual std::string GetFilePath() = 0;
  virtual bool IsExist() const = 0;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual uint64_t Size() = 0;
  virtual bool Eof() = 0;
  // Reads up to n bytes into buffer (resized to what was read); -1 on error.
  virtual int Read(std::vector<uint8_t>& buffer, int n) = 0;
};

class IFileReaderFactory {
 public:
  virtual ~IFileReaderFactory() = default;
  virtual std::unique_ptr<IFileReader> CreateFileReader(const std::string& filepath) = 0;
};

}  // namespace transfer
}  // namespace vexa
