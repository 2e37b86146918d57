#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/port/bootstrap_port.h"
#include "platform/port/port_message.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

using platform::PortData;
using platform::PortMessageReader;
using platform::RawPortMessage;

template <typename T>
void Put(std::vector<uint8_t>* out, T v) {
  const size_t at = out->size();
  out->resize(at + sizeof(T));
  std::memcpy(out->data() + at, &v, sizeof(T));
}

std::vector<uint8_t> Frame(uint32_t id, const std::string& reply, const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<PortData> data;
  for (const auto& b : blocks) data.push_back(PortData::NoCopy(b.data(), b.size()));
  std::vector<uint8_t> out = platform::EncodePortMessageHeader(id, reply, data);
  for (const auto& b : blocks) {
    Put<uint32_t>(&out, static_cast<uint32_t>(b.size()));
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

TEST(PortMessageReader, ReadsWholeMessagesFedInAnyPieces) {
  const std::vector<std::vector<uint8_t>> blocks = {{1, 2, 3}, {}, std::vector<uint8_t>(70000, 9)};
  std::vector<uint8_t> stream = Frame(2, "p1-0-abc", blocks);
  const std::vector<uint8_t> second = Frame(7, "", {});
  stream.insert(stream.end(), second.begin(), second.end());
  for (size_t piece : {stream.size(), size_t{1}, size_t{4093}}) {
    SCOPED_TRACE(piece);
    PortMessageReader reader;
    std::vector<RawPortMessage> got;
    std::string error;
    for (size_t at = 0; at < stream.size(); at += piece) {
      reader.Append(stream.data() + at, std::min(piece, stream.size() - at));
      RawPortMessage m;
      while (reader.Next(&m, &error) == PortMessageReader::Status::kMessage) got.push_back(m);
      ASSERT_TRUE(error.empty()) << error;
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msgid, 2u);
    EXPECT_EQ(got[0].replyName, "p1-0-abc");
    EXPECT_EQ(got[0].blocks, blocks);
    EXPECT_EQ(got[1].msgid, 7u);
    EXPECT_TRUE(got[1].replyName.empty());
    EXPECT_TRUE(got[1].blocks.empty());
    EXPECT_FALSE(reader.HasPartial());
  }
}

TEST(PortMessageReader, RejectsBadFrames) {
  auto header = [](uint32_t body, uint32_t id, const std::string& name, uint32_t count) {
    std::vector<uint8_t> out;
    Put<uint32_t>(&out, body);
    Put<uint32_t>(&out, id);
    Put<uint16_t>(&out, static_cast<uint16_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    Put<uint32_t>(&out, count);
    return out;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"body over the bound", header(64u << 20 | 1, 1, "", 0)});
  cases.push_back({"body shorter than a header", header(3, 1, "", 0)});
  cases.push_back({"name overruns", header(10, 1, "abcdefgh", 0)});
  cases.push_back({"reply name with a slash", header(10 + 5, 1, "../x1", 0)});
  cases.push_back({"reply name starting with a dot", header(10 + 2, 1, "..", 0)});
  cases.push_back({"too many blocks", header(10, 1, "", 5000)});
  cases.push_back({"block count overruns", header(10 + 4, 1, "", 3)});
  {
    auto b = header(10 + 4 + 2, 1, "", 1);
    Put<uint32_t>(&b, 100);  // block of 100 in a body with 2 bytes left
    b.push_back(0);
    b.push_back(0);
    cases.push_back({"block overruns", b});
  }
  {
    auto b = header(10 + 4 + 1 + 3, 1, "", 1);
    Put<uint32_t>(&b, 1);
    b.insert(b.end(), {1, 2, 3, 4});
    cases.push_back({"bytes after the last block", b});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortMessageReader reader;
    reader.Append(c.bytes.data(), c.bytes.size());
    // Pad so that a frame that waits for more is not mistaken for a pass.
    std::vector<uint8_t> pad(64, 0);
    reader.Append(pad.data(), pad.size());
    RawPortMessage m;
    std::string error;
    EXPECT_EQ(reader.Next(&m, &error), PortMessageReader::Status::kError);
    EXPECT_FALSE(error.empty());
    // Once failed it stays failed.
    EXPECT_EQ(reader.Next(&m, &error), PortMessageReader::Status::kError);
  }
}

TEST(PortNames, OnlyPlainNames) {
  for (const char* good : {"com.corvane.mac-virtualcam.server", "p12-0-ab", "A_b"}) {
    EXPECT_TRUE(platform::IsValidPortName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", ".hidden", "a/b", "../etc", "a b", "a\nb"}) {
    EXPECT_FALSE(platform::IsValidPortName(bad)) << bad;
  }
  EXPECT_FALSE(platform::IsValidPortName(std::string(platform::kPortNameMaxLength + 1, 'a')));
  EXPECT_FALSE(platform::SendPort::ForName("../x"));
  EXPECT_FALSE(platform::ReceivePort::RegisterService("a/b"));
}

class PortRecorder : public platform::PortDelegate {
 public:
  void HandlePortMessage(const platform::PortMessage& message) override {
    std::lock_guard<std::mutex> lock(mutex);
    ids.push_back(message.msgid);
    on_loop.push_back(loop != nullptr && loop->IsCurrent());
    replies.push_back(message.sendPort);
    std::vector<std::vector<uint8_t>> blocks;
    for (const auto& c : message.components) blocks.emplace_back(c.data(), c.data() + c.size());
    components.push_back(blocks);
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return ids.size();
  }
  platform::SerialQueue* loop = nullptr;
  std::mutex mutex;
  std::vector<uint32_t> ids;
  std::vector<bool> on_loop;
  std::vector<std::shared_ptr<platform::SendPort>> replies;
  std::vector<std::vector<std::vector<uint8_t>>> components;
};

class PortTest : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point Soon(int ms = 2000) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  }
  testsupport::TempDir dir_{"ports"};
  std::string folder_ = dir_.path() + "/ports";
  platform::ScopedServicePortFolder scoped_{folder_};
};

TEST_F(PortTest, FolderIsPrivateToTheUser) {
  auto port = platform::ReceivePort::RegisterService("svc");
  ASSERT_TRUE(port);
  struct stat st {};
  ASSERT_EQ(::lstat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  port.reset();

  // A folder open to others, or a link, is refused.
  const std::string open_dir = dir_.path() + "/open";
  ASSERT_EQ(::mkdir(open_dir.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(open_dir.c_str(), 0755), 0);
  const std::string link = dir_.path() + "/link";
  ASSERT_EQ(::symlink(folder_.c_str(), link.c_str()), 0);
  for (const std::string& bad : {open_dir, link}) {
    platform::ScopedServicePortFolder scoped(bad);
    std::string error;
    EXPECT_TRUE(platform::PrepareServicePortFolder(&error).empty()) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::ReceivePort::RegisterService("svc")) << bad;
  }
}

TEST_F(PortTest, NameIsHeldUntilInvalidated) {
  auto first = platform::ReceivePort::RegisterService("svc");
  ASSERT_TRUE(first);
  EXPECT_FALSE(platform::ReceivePort::RegisterService("svc"));
  first->Invalidate();
  EXPECT_FALSE(first->IsValid());
  auto second = platform::ReceivePort::RegisterService("svc");
  ASSERT_TRUE(second);
  second.reset();

  // A socket left behind without its lock (its process died) is taken over.
  const std::string path = folder_ + "/svc";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  auto third = platform::ReceivePort::RegisterService("svc");
  ASSERT_TRUE(third);
  PortRecorder recorder;
  auto delegate = std::shared_ptr<PortRecorder>(&recorder, [](PortRecorder*) {});
  platform::SerialQueue loop("loop");
  recorder.loop = &loop;
  third->SetDelegate(delegate);
  third->ScheduleIn(&loop);
  EXPECT_EQ(platform::SendPort::ForName("svc")->Send(1, "", {}, Soon()), platform::PortSendResult::kSent);
  EXPECT_TRUE(testsupport::WaitFor([&] { return recorder.Count() == 1; }));
  third->RemoveFrom(&loop);
}

TEST_F(PortTest, SendResults) {
  // Nobody holds the name: dead, and it stays dead.
  auto nobody = platform::SendPort::ForName("nobody");
  EXPECT_EQ(nobody->Send(1, "", {}, Soon()), platform::PortSendResult::kPortDead);
  EXPECT_FALSE(nobody->IsValid());
  EXPECT_EQ(platform::SendPort::ForName("nobody"), nobody);  // one object per name

  PortRecorder recorder;
  auto delegate = std::shared_ptr<PortRecorder>(&recorder, [](PortRecorder*) {});
  platform::SerialQueue loop("loop");
  recorder.loop = &loop;
  auto reply = platform::ReceivePort::Create();
  auto service = platform::ReceivePort::RegisterService("svc");
  ASSERT_TRUE(reply && service);
  service->SetDelegate(delegate);
  service->ScheduleIn(&loop);
  auto to = platform::SendPort::ForName("svc");
  const std::vector<uint8_t> big(3 << 20, 0x5a);
  const uint32_t value = 77;
  EXPECT_EQ(to->Send(5, reply->Name(), {PortData::Value(value), PortData::NoCopy(big.data(), big.size())}, Soon()),
            platform::PortSendResult::kSent);
  ASSERT_TRUE(testsupport::WaitFor([&] { return recorder.Count() == 1; }));
  EXPECT_EQ(recorder.ids[0], 5u);
  EXPECT_TRUE(recorder.on_loop[0]);
  ASSERT_TRUE(recorder.replies[0]);
  EXPECT_EQ(recorder.replies[0]->Name(), reply->Name());
  EXPECT_EQ(recorder.replies[0], platform::SendPort::ForName(reply->Name()));
  ASSERT_EQ(recorder.components[0].size(), 2u);
  EXPECT_EQ(recorder.components[0][1], big);

  // A receiver that does not read: the send gives up at the deadline.
  auto idle = platform::ReceivePort::RegisterService("idle");
  ASSERT_TRUE(idle);
  EXPECT_EQ(platform::SendPort::ForName("idle")->Send(1, "", {PortData::NoCopy(big.data(), big.size())}, Soon(200)),
            platform::PortSendResult::kTimedOut);
  EXPECT_TRUE(platform::SendPort::ForName("idle")->IsValid());
  // Once it is gone, the port is dead.
  idle.reset();
  EXPECT_EQ(platform::SendPort::ForName("idle")->Send(1, "", {}, Soon()), platform::PortSendResult::kPortDead);
  service->RemoveFrom(&loop);
}

// A connection that sends a bad frame, or ends inside one, is dropped with
// an error line; other connections are still served.
TEST_F(PortTest, BadInputDropsOnlyThatConnection) {
  PortRecorder recorder;
  auto delegate = std::shared_ptr<PortRecorder>(&recorder, [](PortRecorder*) {});
  platform::SerialQueue loop("loop");
  recorder.loop = &loop;
  auto service = platform::ReceivePort::RegisterService("svc");
  ASSERT_TRUE(service);
  service->SetDelegate(delegate);
  service->ScheduleIn(&loop);
  auto raw = [&](const std::vector<uint8_t>& bytes, bool close_after) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, (folder_ + "/svc").c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    if (close_after) ::close(fd);
    return fd;
  };
  std::vector<uint8_t> over;
  Put<uint32_t>(&over, 200u << 20);
  const int bad = raw(over, false);
  std::vector<uint8_t> torn = Frame(3, "", {{1, 2, 3, 4}});
  torn.resize(torn.size() - 2);
  raw(torn, true);
  ASSERT_TRUE(testsupport::WaitFor([] {
    return testsupport::GrepOwnLog("dropping a connection, message larger than the bound").size() == 1 &&
           testsupport::GrepOwnLog("dropping a connection, the message ended early").size() == 1;
  }));
  EXPECT_EQ(platform::SendPort::ForName("svc")->Send(9, "", {}, Soon()), platform::PortSendResult::kSent);
  ASSERT_TRUE(testsupport::WaitFor([&] { return recorder.Count() == 1; }));
  EXPECT_EQ(recorder.ids[0], 9u);
  ::close(bad);
  service->RemoveFrom(&loop);
}

}  // namespace
