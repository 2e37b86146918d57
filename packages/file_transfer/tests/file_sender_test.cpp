#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "file_transfer/sender/file_reader/default_file_reader.h"
#include "file_transfer/sender/file_sender.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace vexa {
namespace transfer {
namespace {

using Slice = std::pair<size_t, int>;  // bytes, packet type

std::string WriteFile(const std::string& path, size_t size, uint32_t seed = 7) {
  std::string data(size, '\0');
  std::mt19937 rng(seed);
  for (auto& ch : data) ch = static_cast<char>(rng());
  std::ofstream(path, std::ios::binary) << data;
  return data;
}

std::string SentFileMd5(const std::string& path) {
  FILE* pipe = ::popen(("md5sum '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return {};
  char buf[33] = {0};
  const size_t n = std::fread(buf, 1, 32, pipe);
  ::pclose(pipe);
  std::string digest(buf, n);
  for (auto& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return digest;
}

// Wraps the default reader; counts reads and can fail on demand.
class TestReader : public IFileReader {
 public:
  TestReader(const std::string& path, bool fail_open, bool fail_read)
      : inner_(path), fail_open_(fail_open), fail_read_(fail_read) {}
  void SetFilePath(const std::string& filepath) override { inner_.SetFilePath(filepath); }
  std::string GetFilePath() override { return inner_.GetFilePath(); }
  bool IsExist() const override { return inner_.IsExist(); }
  bool Open() override { return !fail_open_ && inner_.Open(); }
  void Close() override { inner_.Close(); }
  uint64_t Size() override { return inner_.Size(); }
  bool Eof() override { return inner_.Eof(); }
  int Read(std::vector<uint8_t>& buffer, int n) override {
    ++reads;
    if (fail_read_) {
      buffer.clear();
      return -1;
    }
    return inner_.Read(buffer, n);
  }
  int reads = 0;

 private:
  DefaultFileReader inner_;
  bool fail_open_;
  bool fail_read_;
};

class TestReaderFactory : public IFileReaderFactory {
 public:
  TestReaderFactory(bool fail_open, bool fail_read) : fail_open_(fail_open), fail_read_(fail_read) {}
  std::unique_ptr<IFileReader> CreateFileReader(const std::string& filepath) override {
    return std::make_unique<TestReader>(filepath, fail_open_, fail_read_);
  }

 private:
  bool fail_open_;
  bool fail_read_;
};

// Owns one sender, records what it sends and emits, and releases the sender
// from its done slot as the sending task does.
struct Harness {
  Harness(const std::string& path, uint64_t size, std::shared_ptr<IFileReader> reader = nullptr) {
    if (!reader) reader = std::make_shared<TestReader>(path, false, false);
    reader_ = reader;
    FileInfo info{9, path, size, ""};
    sender = std::make_unique<FileSender>(info, reader, [this](std::vector<uint8_t>&& bytes,
                                                               FilePacket::PacketType type,
                                                               std::function<void()> completion) {
      EXPECT_FALSE(pending) << "a slice was handed over before the previous one completed";
      slices.emplace_back(bytes.size(), static_cast<int>(type));
      pending = std::move(completion);
    });
    sender->on_state_changed_.connect([this](TransferState s) { events.push_back("state:" + std::string(ToString(s))); });
    sender->on_error_.connect([this](ErrorCode e) { events.push_back("error:" + std::to_string(e)); });
    sender->on_md5_finished_.connect([this](const std::string& md5) { events.push_back("md5:" + md5); });
    sender->on_progress_updated_.connect([this](double p) { progress.push_back(p); });
    sender->on_done_.connect([this] {
      ++done;
      sender.reset();
    });
  }

  // Completes slices until none is pending; checks reads never run ahead.
  void Pump(size_t limit = 1000) {
    while (pending && limit-- > 0) {
      auto* test_reader = dynamic_cast<TestReader*>(reader_.get());
      if (test_reader) {
        EXPECT_LE(static_cast<size_t>(test_reader->reads), slices.size());
      }
      auto completion = std::move(pending);
      pending = nullptr;
      completion();
    }
  }

  std::shared_ptr<IFileReader> reader_;
  std::unique_ptr<FileSender> sender;
  std::vector<Slice> slices;
  std::function<void()> pending;
  std::vector<std::string> events;
  std::vector<double> progress;
  int done = 0;
};

TEST(FileSenderTest, SlicesAndTypes) {
  struct Case {
    size_t size;
    std::vector<Slice> slices;
  };
  const std::vector<Case> cases = {
      {0, {{0, 2}}},
      {1, {{1, 2}}},
      {40960, {{40960, 2}}},
      {40961, {{40960, 1}, {1, 2}}},
      {81920, {{40960, 1}, {40960, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/f.bin";
    WriteFile(path, c.size);
    Harness h(path, c.size);
    h.sender->Start();
    h.Pump();
    EXPECT_EQ(h.slices, c.slices);
    ASSERT_FALSE(h.events.empty());
    EXPECT_EQ(h.events.back(), "md5:" + SentFileMd5(path));
    EXPECT_EQ(h.done, 0);
  }
}

// A send function that completes each slice before it returns: the slices
// still reach the digest once each, in order.
TEST(FileSenderTest, CompletionFromInsideTheSendFunction) {
  for (const size_t size : {size_t{0}, size_t{40960}, size_t{40961}, size_t{10 * 40960 + 5}}) {
    SCOPED_TRACE(size);
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/f.bin";
    WriteFile(path, size);
    std::vector<size_t> sent;
    std::vector<std::string> events;
    FileInfo info{9, path, size, ""};
    FileSender sender(info, std::make_shared<DefaultFileReader>(path),
                      [&sent](std::vector<uint8_t>&& bytes, FilePacket::PacketType, std::function<void()> done) {
                        sent.push_back(bytes.size());
                        done();
                      });
    sender.on_state_changed_.connect([&events](TransferState s) { events.push_back(ToString(s)); });
    sender.on_md5_finished_.connect([&events](const std::string& md5) { events.push_back("md5:" + md5); });
    sender.Start();
    EXPECT_EQ(sent.size(), size / 40960 + (size % 40960 != 0 || size == 0 ? 1 : 0));
    EXPECT_EQ(events, (std::vector<std::string>{"Transfering", "Md5Checking", "md5:" + SentFileMd5(path)}));
  }
}

TEST(FileSenderTest, EmptyFileEvents) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/empty";
  WriteFile(path, 0);
  Harness h(path, 0);
  h.sender->Start();
  h.Pump();
  EXPECT_EQ(h.events, (std::vector<std::string>{"state:Transfering", "state:Md5Checking",
                                                "md5:D41D8CD98F00B204E9800998ECF8427E"}));
  EXPECT_EQ(h.progress, (std::vector<double>{0.0, 1.0}));
  h.sender->SetSucceed();
  EXPECT_EQ(h.events.back(), "state:Succeed");
  EXPECT_EQ(h.done, 1);
  EXPECT_FALSE(h.sender);
  EXPECT_EQ(testsupport::GrepOwnLog("start send, filepath:[" + path + "]").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("md5 finished:D41D8CD98F00B204E9800998ECF8427E, filepath:" + path).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("~FileSender(), filepath:" + path + ", path:[" + path + "]").size(), 1u);
}

TEST(FileSenderTest, TenMebibytesProgressAndDigest) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/big";
  const size_t size = 10 * 1024 * 1024;
  WriteFile(path, size);
  Harness h(path, size);
  h.sender->Start();
  h.Pump();
  EXPECT_EQ(h.slices.size(), 256u);
  ASSERT_EQ(h.progress.size(), 87u);
  EXPECT_EQ(h.progress.front(), 0.0);
  EXPECT_EQ(h.progress[1], 0.01171875);
  EXPECT_EQ(h.progress.back(), 1.0);
  for (size_t i = 1; i < h.progress.size(); ++i) EXPECT_GT(h.progress[i], h.progress[i - 1]);
  EXPECT_EQ(h.events.back(), "md5:" + SentFileMd5(path));
}

TEST(FileSenderTest, FailuresAndEnds) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/f.bin";
  WriteFile(path, 100000);
  struct Case {
    std::string name;
    std::function<void(Harness&)> drive;
    std::vector<std::string> events;
    std::string log;
  };
  auto from_factory = [&](bool fail_open, bool fail_read) {
    return std::shared_ptr<IFileReader>(TestReaderFactory(fail_open, fail_read).CreateFileReader(path));
  };
  std::vector<Case> cases = {
      {"missing", nullptr, {"error:1"}, ""},
      {"open fails", nullptr, {"error:2"}, ""},
      {"read fails", nullptr, {"state:Transfering", "error:10"}, ""},
      {"cancel in checking",
       [](Harness& h) {
         h.Pump();
         h.events.clear();
         h.sender->Cancel();
       },
       {},
       "cancel, filepath:" + path},
      {"succeed with a slice pending",
       [](Harness& h) {
         ASSERT_TRUE(h.pending);
         auto late = h.pending;
         h.sender->SetSucceed();
         late();
       },
       {"state:Transfering", "state:Succeed"},
       ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Harness> h;
    if (c.name == "missing") {
      h = std::make_unique<Harness>(dir.path() + "/missing", 10);
    } else if (c.name == "open fails") {
      h = std::make_unique<Harness>(path, 100000, from_factory(true, false));
    } else if (c.name == "read fails") {
      h = std::make_unique<Harness>(path, 100000, from_factory(false, true));
    } else {
      h = std::make_unique<Harness>(path, 100000);
    }
    h->sender->Start();
    if (c.drive) c.drive(*h);
    EXPECT_EQ(h->events, c.events);
    EXPECT_EQ(h->done, 1);
    EXPECT_FALSE(h->sender);  // released from its own done slot
    if (!c.log.empty()) {
      EXPECT_EQ(testsupport::GrepOwnLog(c.log).size(), 1u);
    }
  }
}

TEST(FileSenderTest, FileChangedAfterTheRequestFailsWithReadError) {
  testsupport::TempDir dir;
  struct Case {
    std::string name;
    uint64_t announced;
    long on_disk;  // -1: a directory
  };
  const std::vector<Case> cases = {
      {"shrunk", 100000, 50000},
      {"grown", 100000, 150000},
      {"grown to an exact slice boundary", 81920, 100000},
      {"directory", 100000, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "/" + c.name;
    if (c.on_disk < 0) {
      ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    } else {
      WriteFile(path, static_cast<size_t>(c.on_disk));
    }
    Harness h(path, c.announced);
    h.sender->Start();
    h.Pump(20);
    EXPECT_FALSE(h.pending);
    EXPECT_EQ(h.events.back(), "error:10");
    EXPECT_EQ(h.done, 1);
    size_t sent = 0;
    for (const auto& slice : h.slices) sent += slice.first;
    EXPECT_LE(sent, c.announced);
    for (double p : h.progress) EXPECT_LE(p, 1.0);
    for (const auto& slice : h.slices) EXPECT_NE(slice.second, 2) << "no last slice for a changed file";
  }
}

}  // namespace
}  // namespace transfer
}  // namespace vexa
