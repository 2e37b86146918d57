// The receiving task and its file receivers fed slices by hand in a
// temporary save directory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "file_transfer/common/md5_calculator.h"
#include "file_transfer/receiver/file_receiver.h"
#include "file_transfer/receiver/receiving_task.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "transfer_test_util.h"

namespace vexa {
namespace transfer {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes Random(size_t n, uint32_t seed = 3) {
  Bytes out(n);
  std::mt19937 rng(seed);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

std::string Md5(const Bytes& data) {
  MD5Calculator md5;
  md5.Update(data);
  return md5.Final();
}

using transfer_test::Listing;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One task over the given files; records events with paths as given.
struct Rx {
  explicit Rx(std::vector<FileInfo> infos, std::string save = "") {
    // A folder of its own inside the temporary one, so that nothing else
    // writes beside it (paths climbing out of it are checked there).
    if (save.empty()) {
      save = dir.path() + "/save";
      fs::create_directory(save);
    }
    save_dir = save;
    task = std::make_unique<ReceivingTask>(infos, std::make_shared<const std::string>(save));
    task->on_state_changed_.connect([this](const std::string& p, TransferState s, const std::string& where) {
      events.push_back(p + ":" + ToString(s));
      places.push_back(where);
    });
    task->on_error_.connect([this](const std::string& p, ErrorCode e) {
      events.push_back(p + ":error " + std::to_string(e));
    });
    task->on_progress_updated_.connect([this](const std::string&, double v) { progress.push_back(v); });
    task->on_started_.connect([this] { events.push_back("started"); });
    task->on_finished_.connect([this] { events.push_back("finished"); });
  }
  // Feeds data in 40960-byte slices, the last of type 2.
  void Slices(FileId fid, const Bytes& data) {
    size_t pos = 0;
    do {
      const size_t n = std::min<size_t>(40960, data.size() - pos);
      const bool last = pos + n == data.size();
      task->Feed(Bytes(data.begin() + pos, data.begin() + pos + n), fid,
                 last ? FilePacket::kLastSlice : FilePacket::kSlice);
      pos += n;
    } while (pos < data.size());
  }

  testsupport::TempDir dir{"ft-rx"};
  std::string save_dir;
  std::unique_ptr<ReceivingTask> task;
  std::vector<std::string> events;
  std::vector<std::string> places;
  std::vector<double> progress;
};

TEST(ReceivingTaskTest, ArrivalOfOneFile) {
  const Bytes data = Random(100000);
  Rx rx({{4, "/peer/dir/x.bin", data.size(), ""}});
  rx.task->Accept({"/peer/dir/x.bin"});
  // The digest first: it waits for the last slice.
  rx.task->OnReceiveSourceMd5("/peer/dir/x.bin", Md5(data));
  EXPECT_EQ(testsupport::GrepOwnLog("wait another md5; file_info_.md5.empty():false, cache_file_md5_.empty():true")
                .size(),
            1u);
  rx.Slices(4, data);
  EXPECT_EQ(rx.events, (std::vector<std::string>{"started", "/peer/dir/x.bin:Transfering",
                                                 "/peer/dir/x.bin:Md5Checking", "/peer/dir/x.bin:Succeed",
                                                 "finished"}));
  EXPECT_EQ(rx.places, (std::vector<std::string>{rx.save_dir + "/x.bin.temp", rx.save_dir + "/x.bin.temp",
                                                 rx.save_dir + "/x.bin"}));
  EXPECT_EQ(rx.progress.front(), 0.0);
  EXPECT_EQ(rx.progress.back(), 1.0);
  EXPECT_EQ(Listing(rx.save_dir), std::vector<std::string>{"x.bin"});
  EXPECT_EQ(Read(rx.save_dir + "/x.bin"), std::string(data.begin(), data.end()));
  EXPECT_FALSE(rx.task->IsActive());
}

TEST(ReceivingTaskTest, EmptyFileAndNameClashes) {
  Rx rx({{1, "x.txt", 0, ""}, {2, "../../etc/x", 3, ""}, {3, "a\\b", 3, ""}, {4, "/abs/dir/", 3, ""},
         {5, "..", 3, ""}, {6, "", 3, ""}});
  std::ofstream(rx.save_dir + "/x.txt") << "old";
  rx.task->Accept({"x.txt", "../../etc/x", "a\\b", "/abs/dir/", ".."});
  rx.Slices(1, {});
  rx.task->OnReceiveSourceMd5("x.txt", Md5({}));
  for (FileId fid : {2, 3, 4, 5}) rx.Slices(fid, {1, 2, 3});
  for (const char* p : {"../../etc/x", "a\\b", "/abs/dir/", ".."}) rx.task->OnReceiveSourceMd5(p, Md5({1, 2, 3}));
  // Everything landed inside the save directory, nothing was overwritten.
  EXPECT_EQ(Read(rx.save_dir + "/x.txt"), "old");
  EXPECT_EQ(Read(rx.save_dir + "/x(1).txt"), "");
  EXPECT_EQ(Listing(rx.save_dir), (std::vector<std::string>{"b", "received_file", "received_file(1)", "x",
                                                            "x(1).txt", "x.txt"}));
  EXPECT_EQ(rx.events.back(), "finished");
  EXPECT_FALSE(fs::exists(fs::path(rx.save_dir).parent_path() / "x"));
}

TEST(ReceivingTaskTest, InterleavedFilesOfOneNameArriveIntact) {
  const Bytes one = Random(90000, 1);
  const Bytes two = Random(70000, 2);
  Rx rx({{1, "/a/x.bin", one.size(), ""}, {2, "/b/x.bin", two.size(), ""}});
  rx.task->Accept({"/a/x.bin", "/b/x.bin"});
  rx.task->Feed(Bytes(one.begin(), one.begin() + 40960), 1, FilePacket::kSlice);
  rx.task->Feed(Bytes(two.begin(), two.begin() + 40960), 2, FilePacket::kSlice);
  rx.task->Feed(Bytes(one.begin() + 40960, one.begin() + 81920), 1, FilePacket::kSlice);
  rx.task->Feed(Bytes(two.begin() + 40960, two.end()), 2, FilePacket::kLastSlice);
  rx.task->Feed(Bytes(one.begin() + 81920, one.end()), 1, FilePacket::kLastSlice);
  rx.task->OnReceiveSourceMd5("/b/x.bin", Md5(two));
  rx.task->OnReceiveSourceMd5("/a/x.bin", Md5(one));
  EXPECT_EQ(Listing(rx.save_dir), (std::vector<std::string>{"x(1).bin", "x.bin"}));
  EXPECT_EQ(Read(rx.save_dir + "/x.bin"), std::string(two.begin(), two.end()));
  EXPECT_EQ(Read(rx.save_dir + "/x(1).bin"), std::string(one.begin(), one.end()));
}

TEST(ReceivingTaskTest, FailuresLeaveNothingBehind) {
  const Bytes data = Random(50000);
  struct Case {
    const char* name;
    uint64_t size;
    std::function<void(Rx&)> prepare;
    std::function<void(Rx&)> feed;
    std::vector<std::string> events;
    const char* line;
  };
  const auto space = [](uint64_t bytes) {
    return [bytes](Rx&) {
      FileReceiver::SetSpaceQueryForTest([bytes](const std::string&, bool& ok) {
        ok = true;
        return bytes;
      });
    };
  };
  const auto whole = [&](Rx& rx) {
    rx.Slices(1, data);
    rx.task->OnReceiveSourceMd5("f.bin", Md5(data));
  };
  const auto fill = [](const std::string& stem, const std::string& ext) {
    return [stem, ext](Rx& rx) {
      for (int i = 0; i < 255; ++i) {
        std::ofstream(rx.save_dir + "/" + stem + (i ? "(" + std::to_string(i) + ")" : "") + ext) << "";
      }
    };
  };
  const std::vector<Case> cases = {
      {"lower-case digest", data.size(), nullptr,
       [&](Rx& rx) {
         rx.Slices(1, data);
         std::string md5 = Md5(data);
         for (auto& ch : md5) ch = static_cast<char>(std::tolower(ch));
         rx.task->OnReceiveSourceMd5("f.bin", md5);
       },
       {"f.bin:Transfering", "f.bin:Md5Checking", "f.bin:error 5"}, "md5 mismatch! "},
      {"last slice short", data.size() + 1, nullptr, whole, {"f.bin:Transfering", "f.bin:error 4"},
       "size mismatch, cache:50000, source:50001"},
      {"slices past the size", 40000, nullptr, whole, {"f.bin:error 4"}, "size mismatch, cache:40960, source:40000"},
      {"one byte short of space", data.size(), space(data.size() + 1048576 - 1), whole, {"f.bin:error 13"},
       "disk space not enough, avaliable:1098575(1.05MB), need:1098576(1.05MB)"},
      {"size near 2^64", std::numeric_limits<uint64_t>::max(), space(std::numeric_limits<uint64_t>::max() - 1),
       whole, {"f.bin:error 13"}, "disk space not enough"},
      {"save directory below a file", data.size(), nullptr, whole, {"f.bin:error 2"},
       "create dir failed! dir:"},
      {"every cache name taken", data.size(), fill("f", ".bin.temp"), whole, {"f.bin:error 2"},
       "open cache file failed"},
      {"every final name taken", data.size(), fill("f", ".bin"), whole,
       {"f.bin:Transfering", "f.bin:Md5Checking", "f.bin:error 7"}, "rename error! "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t lines = testsupport::GrepOwnLog(c.line).size();
    testsupport::TempDir parent("ft-rx-fail");
    const bool below_file = std::string(c.name) == "save directory below a file";
    const std::string save = below_file ? parent.path() + "/plain/sub" : "";
    if (below_file) std::ofstream(parent.path() + "/plain") << "x";
    Rx rx({{1, "f.bin", c.size, ""}}, save);
    if (c.prepare) c.prepare(rx);
    const auto before = Listing(rx.save_dir);
    rx.task->Accept({"f.bin"});
    c.feed(rx);
    FileReceiver::SetSpaceQueryForTest(nullptr);
    std::vector<std::string> expected = {"started"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    expected.push_back("finished");
    EXPECT_EQ(rx.events, expected);
    EXPECT_EQ(testsupport::GrepOwnLog(c.line).size(), lines + 1);
    EXPECT_EQ(Listing(rx.save_dir), before);  // no cache file, nothing saved
  }
}

// Writes refused by the file-size limit end the file with FileWriteFailed.
// The limit and the signal are process-wide: each case runs in a process of
// its own, and both are put back before the checks. (A forked child would do,
// but the receiver starts threads, which a thread sanitizer's child cannot.)
TEST(ReceivingTaskTest, RefusedWritesFailTheFile) {
  const size_t lines = testsupport::GrepOwnLog("file write failed, filepath:[f.bin]").size();
  const Bytes data = Random(3 * 1024 * 1024);
  Rx rx({{1, "f.bin", data.size(), ""}});
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  limit.rlim_cur = 1024 * 1024;
  const bool limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  if (limited) {
    rx.task->Accept({"f.bin"});
    rx.Slices(1, data);
    rx.task->OnReceiveSourceMd5("f.bin", Md5(data));
  }
  const bool restored = ::setrlimit(RLIMIT_FSIZE, &old) == 0;
  std::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(limited);
  ASSERT_TRUE(restored);
  EXPECT_EQ(rx.events, (std::vector<std::string>{"started", "f.bin:Transfering", "f.bin:error 11", "finished"}));
  EXPECT_TRUE(Listing(rx.save_dir).empty());  // no cache file, nothing saved
  EXPECT_EQ(testsupport::GrepOwnLog("file write failed, filepath:[f.bin]").size(), lines + 1);
}

// Free space of exactly the size and the 1 MiB margin is enough.
TEST(ReceivingTaskTest, SpaceOfSizeAndMarginIsEnough) {
  const Bytes data = Random(5000);
  FileReceiver::SetSpaceQueryForTest([&](const std::string&, bool& ok) {
    ok = true;
    return uint64_t{data.size() + 1048576};
  });
  Rx rx({{1, "f.bin", data.size(), ""}});
  rx.task->Accept({"f.bin"});
  rx.Slices(1, data);
  rx.task->OnReceiveSourceMd5("f.bin", Md5(data));
  FileReceiver::SetSpaceQueryForTest(nullptr);
  EXPECT_EQ(rx.events, (std::vector<std::string>{"started", "f.bin:Transfering", "f.bin:Md5Checking",
                                                 "f.bin:Succeed", "finished"}));
  EXPECT_EQ(Read(rx.save_dir + "/f.bin"), std::string(data.begin(), data.end()));
}

TEST(ReceivingTaskTest, FailedSpaceQueryIsNoError) {
  FileReceiver::SetSpaceQueryForTest([](const std::string&, bool& ok) {
    ok = false;
    return uint64_t{0};
  });
  const Bytes data = Random(1000);
  Rx rx({{1, "f.bin", data.size(), ""}});
  rx.task->Accept({"f.bin"});
  rx.Slices(1, data);
  rx.task->OnReceiveSourceMd5("f.bin", Md5(data));
  FileReceiver::SetSpaceQueryForTest(nullptr);
  EXPECT_EQ(rx.events.back(), "finished");
  EXPECT_EQ(Listing(rx.save_dir), std::vector<std::string>{"f.bin"});
  EXPECT_GE(testsupport::GrepOwnLog("get disk space failed").size(), 1u);
}

TEST(ReceivingTaskTest, AcceptCancelAndClose) {
  struct Case {
    const char* name;
    std::function<std::vector<std::string>(Rx&)> act;
    std::vector<std::string> events;
    std::vector<std::string> reported;
    bool active;
  };
  const std::vector<Case> cases = {
      {"accept naming nothing offered", [](Rx& rx) {
         rx.task->Accept({"zzz"});
         return std::vector<std::string>{};
       }, {"started"}, {}, false},
      {"second accept does nothing", [](Rx& rx) {
         rx.task->Accept({});
         rx.task->Accept({"a"});
         return std::vector<std::string>{};
       }, {"started"}, {}, false},
      {"cancel of all before accepting", [](Rx& rx) {
         std::vector<std::string> got;
         rx.task->Cancel({"a", "b", "zzz"}, [&](const std::vector<std::string>& p) { got = p; });
         return got;
       }, {}, {"a", "b"}, false},
      {"cancel of an open file", [](Rx& rx) {
         rx.task->Accept({"a", "b"});
         rx.task->Feed(Bytes(10, 1), 1, FilePacket::kSlice);
         std::vector<std::string> got;
         rx.task->Cancel({"a", "zzz"}, [&](const std::vector<std::string>& p) { got = p; });
         return got;
       }, {"started", "a:Transfering"}, {"a"}, true},
      {"close with two files open", [](Rx& rx) {
         rx.task->Accept({"a", "b"});
         rx.task->Feed(Bytes(10, 1), 1, FilePacket::kSlice);
         rx.task->Feed(Bytes(10, 2), 2, FilePacket::kSlice);
         EXPECT_EQ(Listing(rx.save_dir).size(), 2u);
         rx.task->Close();
         return std::vector<std::string>{};
       }, {"started", "a:Transfering", "b:Transfering", "a:error 12", "b:error 12", "finished"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rx rx({{1, "a", 100, ""}, {2, "b", 100, ""}});
    EXPECT_EQ(c.act(rx), c.reported);
    EXPECT_EQ(rx.events, c.events);
    EXPECT_EQ(rx.task->IsActive(), c.active);
    if (!c.active) {
      EXPECT_TRUE(Listing(rx.save_dir).empty());
    }
  }
}

}  // namespace
}  // namespace transfer
}  // namespace vexa
