// The sending task with a recording send function, its file list, and the
// file-packet node fed by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_packet_pipe_node.h"
#include "file_transfer/common/task_fileinfos.h"
#include "file_transfer/sender/file_reader/default_file_reader.h"
#include "file_transfer/sender/sending_task.h"
#include "testsupport/temp_dir.h"

namespace vexa {
namespace transfer {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(TaskFileinfosTest, LookupsByFidAndPath) {
  TaskFileinfos infos({{1, "/x/a", 5, ""}, {2, "/x/b", 7, ""}, {3, "/x/a", 9, ""}, {0, "/x/zero", 1, ""}});
  // The later entry of a path wins; fid 0 is not told apart from unknown.
  EXPECT_EQ(infos.GetId("/x/a"), 3);
  EXPECT_EQ(infos.GetInfo("/x/a").size, 9u);
  EXPECT_EQ(infos.GetInfo(1).filepath, "/x/a");  // the fid map keeps fid 1
  EXPECT_TRUE(infos.Exists("/x/b"));
  EXPECT_FALSE(infos.Exists("/x/zero"));
  EXPECT_FALSE(infos.Exists("/x/none"));
  EXPECT_EQ(infos.GetInfo(42).fid, 0);
  EXPECT_TRUE(infos.GetInfo(42).filepath.empty());
  infos.Remove("/x/b");
  infos.Remove("/x/none");
  EXPECT_FALSE(infos.Exists("/x/b"));
  EXPECT_EQ(infos.GetInfo(2).fid, 0);
  infos.Remove("/x/a");
  infos.Remove("/x/zero");
  EXPECT_FALSE(infos.Empty());  // fid 1 stays under its own key
  TaskFileinfos empty(std::vector<FileInfo>{});
  EXPECT_TRUE(empty.Empty());
}

// One task over files a, b, c (fids 1, 2, 3) of a few bytes each; records
// sends and events as short texts.
struct TaskHarness {
  TaskHarness() {
    std::vector<FileInfo> infos;
    FileId fid = 1;
    for (const char* name : {"a", "b", "c"}) {
      const std::string path = Path(name);
      std::ofstream(path, std::ios::binary) << "0123456789";
      infos.push_back({fid++, path, 10, ""});
    }
    task = std::make_unique<SendingTask>(
        std::make_shared<DefaultFileReaderFactory>(), infos,
        [this](Bytes&& bytes, FileId fid, FilePacket::PacketType type, std::function<void()> done) {
          events.push_back("send:" + std::to_string(fid) + "/" + std::to_string(type));
          pending = std::move(done);
        });
    task->on_state_changed_.connect([this](const std::string& p, TransferState s) {
      events.push_back(Name(p) + ":" + ToString(s));
    });
    task->on_error_.connect([this](const std::string& p, ErrorCode e) {
      events.push_back(Name(p) + ":error " + std::to_string(e));
    });
    task->on_md5_finished_.connect([this](const std::string& p, const std::string&) {
      events.push_back(Name(p) + ":md5");
    });
    task->on_started_.connect([this] { events.push_back("started"); });
    task->on_finished_.connect([this] { events.push_back("finished"); });
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  std::string Name(const std::string& path) const { return path.substr(dir.path().size() + 1); }
  std::vector<std::string> Paths(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(Path(n));
    return out;
  }
  // Completes the pending slice (every file here is one slice).
  void Ack() {
    auto done = std::move(pending);
    pending = nullptr;
    if (done) done();
  }
  // The file in progress is acknowledged and verified.
  void Finish(const std::string& name) {
    Ack();
    task->SetSucceed(Path(name));
  }
  std::vector<std::string> Cancel(const std::vector<std::string>& names) {
    std::vector<std::string> reported;
    task->Cancel(Paths(names), [&](const std::vector<std::string>& pending_paths) {
      for (const auto& p : pending_paths) reported.push_back(Name(p));
    });
    return reported;
  }

  testsupport::TempDir dir{"ft-task"};
  std::unique_ptr<SendingTask> task;
  std::vector<std::string> events;
  std::function<void()> pending;
};

TEST(SendingTaskTest, Cases) {
  struct Case {
    const char* name;
    std::function<std::vector<std::string>(TaskHarness&)> script;  // returns cancel reports
    std::vector<std::string> events;
    std::vector<std::string> reports;
    bool active;
  };
  const std::vector<Case> cases = {
      {"files go in accept order, a path accepted twice goes twice",
       [](TaskHarness& h) {
         h.task->OnAccepted(h.Paths({"b", "a", "b"}));
         h.Finish("b");
         h.Finish("a");
         h.Finish("b");
         return std::vector<std::string>{};
       },
       {"started", "b:Transfering", "send:2/2", "b:Md5Checking", "b:md5", "b:Succeed",
        "a:Transfering", "send:1/2", "a:Md5Checking", "a:md5", "a:Succeed",
        "b:Transfering", "send:2/2", "b:Md5Checking", "b:md5", "b:Succeed", "finished"},
       {},
       false},
      {"a second accept after the end sends again with a new start",
       [](TaskHarness& h) {
         h.task->OnAccepted(h.Paths({"c"}));
         h.Finish("c");
         h.task->OnAccepted(h.Paths({"c"}));
         h.Finish("c");
         return std::vector<std::string>{};
       },
       {"started", "c:Transfering", "send:3/2", "c:Md5Checking", "c:md5", "c:Succeed", "finished",
        "started", "c:Transfering", "send:3/2", "c:Md5Checking", "c:md5", "c:Succeed", "finished"},
       {},
       false},
      {"cancel of every path while awaiting: all reported, idle, a later accept queues nothing",
       [](TaskHarness& h) {
         auto r = h.Cancel({"a", "b", "c"});
         h.task->OnAccepted(h.Paths({"a", "b"}));
         return r;
       },
       {},
       {"a", "b", "c"},
       false},
      {"cancel of a queued file: reported, dropped, the running file goes on",
       [](TaskHarness& h) {
         h.task->OnAccepted(h.Paths({"a", "b", "c"}));
         auto r = h.Cancel({"b"});
         h.Finish("a");
         h.Finish("c");
         return r;
       },
       {"started", "a:Transfering", "send:1/2", "a:Md5Checking", "a:md5", "a:Succeed",
        "c:Transfering", "send:3/2", "c:Md5Checking", "c:md5", "c:Succeed", "finished"},
       {"b"},
       false},
      {"cancel of the file in progress starts the next within the call, no finish",
       [](TaskHarness& h) {
         h.task->OnAccepted(h.Paths({"a", "b"}));
         h.Ack();
         auto r = h.Cancel({"a"});
         return r;
       },
       {"started", "a:Transfering", "send:1/2", "a:Md5Checking", "a:md5", "b:Transfering", "send:2/2"},
       {"a"},
       true},
      {"cancel of a file already sent reports nothing",
       [](TaskHarness& h) {
         h.task->OnAccepted(h.Paths({"a", "b"}));
         h.Finish("a");
         auto r = h.Cancel({"a"});
         return r;
       },
       {"started", "a:Transfering", "send:1/2", "a:Md5Checking", "a:md5", "a:Succeed", "b:Transfering",
        "send:2/2"},
       {},
       true},
      {"close: queued and running files in path order, then finished",
       [](TaskHarness& h) {
         h.task->OnAccepted(h.Paths({"c", "b", "a"}));
         h.task->Close();
         return std::vector<std::string>{};
       },
       {"started", "c:Transfering", "send:3/2", "a:error 12", "b:error 12", "c:error 12", "finished"},
       {},
       false},
      {"close with nothing accepted reports nothing",
       [](TaskHarness& h) {
         h.task->Close();
         return std::vector<std::string>{};
       },
       {},
       {},
       true},
      {"an unknown path in the accept answer is skipped",
       [](TaskHarness& h) {
         h.task->OnAccepted({h.Path("zzz")});
         return std::vector<std::string>{};
       },
       {},
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskHarness h;
    const auto reports = c.script(h);
    EXPECT_EQ(h.events, c.events);
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(h.task->IsActive(), c.active);
  }
}

TEST(SendingTaskTest, MissingFileFailsAndTheNextStarts) {
  TaskHarness h;
  std::remove(h.Path("a").c_str());
  h.task->OnAccepted(h.Paths({"a", "b"}));
  EXPECT_EQ(h.events, (std::vector<std::string>{"started", "a:error 1", "b:Transfering", "send:2/2"}));
}

// The file-packet node between a recording prior and next.
class Recorder : public v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Recorder"; }
  void Pack(const Bytes& data, nlohmann::json&& meta) override { packed.push_back({data, meta}); }
  void Unpack(Bytes&& data, nlohmann::json&& meta) override { unpacked.push_back({data, meta}); }
  std::vector<std::pair<Bytes, nlohmann::json>> packed;
  std::vector<std::pair<Bytes, nlohmann::json>> unpacked;
};

struct NodeRig {
  NodeRig() {
    node->SetPrior(user);
    node->SetNext(line);
  }
  ~NodeRig() {
    node->SetPrior(nullptr);
    node->SetNext(nullptr);
  }
  Bytes Packet(uint16_t fid, uint8_t type, const Bytes& payload) {
    node->Pack(payload, nlohmann::json{{"fid", fid}, {"type", type}});
    Bytes out = line->packed.back().first;
    return out;
  }
  std::shared_ptr<Recorder> user = std::make_shared<Recorder>();
  std::shared_ptr<Recorder> line = std::make_shared<Recorder>();
  std::shared_ptr<FilePacketPipeNode> node = std::make_shared<FilePacketPipeNode>(kSenderNodeName);
};

TEST(FilePacketNodeTest, PackPutsTheHeaderInFront) {
  NodeRig rig;
  EXPECT_EQ(rig.node->GetName(), "Sender File Packet");
  const Bytes packet = rig.Packet(0x0102, 2, {9, 8, 7});
  EXPECT_EQ(packet, (Bytes{0x00, 0x71, 0x01, 0x02, 0x02, 0x00, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7}));
  EXPECT_EQ(rig.line->packed.back().second["fid"], 0x0102);
}

TEST(FilePacketNodeTest, UnpackCutsWholePackets) {
  NodeRig rig;
  const Bytes one = rig.Packet(7, 1, Bytes(100, 0xAB));
  const Bytes two = rig.Packet(7, 2, Bytes{1, 2});
  const Bytes empty = rig.Packet(8, 2, {});

  // Split over three calls: out once, after the third.
  rig.node->Unpack(Bytes(one.begin(), one.begin() + 5), nlohmann::json::object());
  rig.node->Unpack(Bytes(one.begin() + 5, one.begin() + 60), nlohmann::json::object());
  EXPECT_TRUE(rig.user->unpacked.empty());
  rig.node->Unpack(Bytes(one.begin() + 60, one.end()), nlohmann::json::object());
  ASSERT_EQ(rig.user->unpacked.size(), 1u);
  EXPECT_EQ(rig.user->unpacked[0].first, Bytes(100, 0xAB));
  EXPECT_EQ(rig.user->unpacked[0].second["type"], 1);

  // Two in one call, in order; an empty payload comes out too.
  Bytes both = two;
  both.insert(both.end(), empty.begin(), empty.end());
  rig.node->Unpack(std::move(both), nlohmann::json::object());
  ASSERT_EQ(rig.user->unpacked.size(), 3u);
  EXPECT_EQ(rig.user->unpacked[1].first, (Bytes{1, 2}));
  EXPECT_EQ(rig.user->unpacked[1].second["type"], 2);
  EXPECT_TRUE(rig.user->unpacked[2].first.empty());
  EXPECT_EQ(rig.user->unpacked[2].second["fid"], 8);

  // 15 bytes give nothing.
  rig.node->Unpack(Bytes(one.begin(), one.begin() + 15), nlohmann::json::object());
  EXPECT_EQ(rig.user->unpacked.size(), 3u);
}

}  // namespace
}  // namespace transfer
}  // namespace vexa
