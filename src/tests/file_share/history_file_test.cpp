// The history file "fileshare.json": its exact text, what a load makes of
// each kind of content and what the save after it leaves, failed saves, and
// a save that fails midway leaving the old file whole.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>

#include "file_share/history_test_support.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item_info.h"
#include "main_window/connected_page/pages/file_share/history_list/history_list.h"
#include "testsupport/child_process.h"

namespace historytest {
namespace {

const char kTwoRecords[] =
    "[\n"
    "    {\n"
    "        \"path\": \"/x/b.pdf\",\n"
    "        \"time\": 200\n"
    "    },\n"
    "    {\n"
    "        \"path\": \"/x/a.pdf\",\n"
    "        \"time\": 100\n"
    "    }\n"
    "]\n";

using HistoryFileTest = HistoryCase;

TEST_F(HistoryFileTest, SavesPrettyArrayByteForByte) {
  ASSERT_TRUE(WriteAll(HistoryFile(), R"([{"time":100,"path":"/x/a.pdf"},{"path":"/x/b.pdf","time":200}])"));
  HistoryList list;
  EXPECT_EQ(ReadAll(HistoryFile()).toStdString(), kTwoRecords);

  // Saving again writes the same bytes.
  list.SaveHistory();
  EXPECT_EQ(ReadAll(HistoryFile()).toStdString(), kTwoRecords);
}

TEST_F(HistoryFileTest, NonAsciiPathIsWrittenAsUtf8AndReadsBackEqual) {
  const QString path = QStringLiteral("/x/Bericht-\u00dcbersicht \u5831\u544a.pdf");
  const QByteArray utf8 = path.toUtf8();
  ASSERT_TRUE(WriteAll(HistoryFile(), "[{\"path\":\"" + utf8 + "\",\"time\":7}]"));
  HistoryList list;
  const QByteArray saved = ReadAll(HistoryFile());
  EXPECT_TRUE(saved.contains("\"path\": \"" + utf8 + "\"")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("\\u")) << saved.toStdString();

  const auto read = history_file::Parse(saved.toStdString());
  ASSERT_TRUE(read.parsed);
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0]->GetUrl(), path);
  EXPECT_EQ(read.records[0]->GetDateTime().toSecsSinceEpoch(), 7);
}

struct LoadCase {
  const char* name;
  std::optional<std::string> content;  // nullopt: no file
  std::string saved;                   // the file after the save that follows the load
  std::vector<std::pair<std::string, size_t>> lines;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class HistoryLoadTest : public HistoryCase, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HistoryLoadTest, LoadThenSave) {
  const LoadCase& c = GetParam();
  if (c.content) {
    ASSERT_TRUE(WriteAll(HistoryFile(), QByteArray::fromStdString(*c.content)));
  }
  LogMark mark;
  HistoryList list;
  EXPECT_EQ(ReadAll(HistoryFile()).toStdString(), c.saved);
  for (const auto& [text, count] : c.lines) {
    std::string expected = text;
    const auto at = expected.find("{path}");
    if (at != std::string::npos) expected.replace(at, 6, HistoryFile().toStdString());
    EXPECT_EQ(mark.Count(expected), count) << expected;
  }
  EXPECT_EQ(mark.Count("load history file start"), 1u);
}

const std::string kOne12 = "[\n    {\n        \"path\": \"/x/a.pdf\",\n        \"time\": 12\n    }\n]\n";
const std::string kOne5 = "[\n    {\n        \"path\": \"/x/a.pdf\",\n        \"time\": 5\n    }\n]\n";

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryLoadTest,
    ::testing::Values(
        LoadCase{"empty_array",
                 std::string("[]"),
                 "[]\n",
                 {{"load history file end", 1}, {"json to HistoryItemInfo fail", 0}, {"save history file end", 1}}},
        LoadCase{"top_level_record",
                 std::string(R"({"path":"/x/a.pdf","time":5})"),
                 "[]\n",
                 {{"json to HistoryItemInfo fail. ec: ", 2}}},
        LoadCase{"float_time", std::string(R"([{"path":"/x/a.pdf","time":12.9}])"), kOne12, {}},
        LoadCase{"third_member", std::string(R"([{"path":"/x/a.pdf","time":5,"size":[1,2]}])"), kOne5, {}},
        LoadCase{"text_after_array",
                 std::string("[{\"path\":\"/x/a.pdf\",\"time\":5}]\n}garbage{"),
                 kOne5,
                 {{"file read json fail", 0}}},
        LoadCase{"number_path",
                 std::string(R"([{"path":5,"time":1},{"path":"/x/a.pdf","time":5}])"),
                 kOne5,
                 {{"json to HistoryItemInfo fail. ec: ", 1}}},
        LoadCase{"newest_first",
                 std::string(R"([{"path":"/a","time":100},{"path":"/b","time":300},{"path":"/c","time":200}])"),
                 "[\n    {\n        \"path\": \"/b\",\n        \"time\": 300\n    },\n"
                 "    {\n        \"path\": \"/c\",\n        \"time\": 200\n    },\n"
                 "    {\n        \"path\": \"/a\",\n        \"time\": 100\n    }\n]\n",
                 {}},
        LoadCase{"not_json",
                 std::string("[{\"path\": \"/x/a.pdf\", "),
                 "[]\n",
                 {{"file read json fail, ec: ", 1}, {"load history file end", 0}}},
        LoadCase{"no_file", std::nullopt, "[]\n", {{"file [{path}] open fail, mode: read", 1}}},
        LoadCase{"odd_times",
                 std::string(R"([{"path":"/x/a.pdf","time":true},{"path":"/b","time":"5"},)"
                             R"({"path":"/c","time":null},{"path":"/d","time":4294967301}])"),
                 "[\n    {\n        \"path\": \"/d\",\n        \"time\": 5\n    },\n"
                 "    {\n        \"path\": \"/x/a.pdf\",\n        \"time\": 1\n    }\n]\n",
                 {{"json to HistoryItemInfo fail. ec: ", 2}}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(HistoryFileTest, BrokenFileOnReloadKeepsRecordsInMemory) {
  ASSERT_TRUE(WriteAll(HistoryFile(), R"([{"time":100,"path":"/x/a.pdf"},{"path":"/x/b.pdf","time":200}])"));
  HistoryList list;
  ASSERT_TRUE(WriteAll(HistoryFile(), "\xff\xfe not json"));
  LogMark mark;
  list.ReInitUI();
  EXPECT_EQ(mark.Count("file read json fail, ec: "), 1u);
  EXPECT_EQ(ReadAll(HistoryFile()).toStdString(), kTwoRecords) << "the records of memory replace the file";
  Drain(&list);
}

TEST_F(HistoryFileTest, SaveIntoMissingFolderWarnsAndKeepsRecords) {
  ASSERT_TRUE(WriteAll(HistoryFile(), R"([{"time":100,"path":"/x/a.pdf"},{"path":"/x/b.pdf","time":200}])"));
  HistoryList list;
  const QString moved = AppDataDir() + ".moved";
  ASSERT_TRUE(QDir().rename(AppDataDir(), moved));

  LogMark mark;
  list.SaveHistory();
  const auto warnings = mark.Since("open fail, mode: write");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(HistoryFile().toStdString()), std::string::npos) << warnings[0];
  EXPECT_EQ(mark.Count("save history file end"), 0u);
  EXPECT_FALSE(QFile::exists(HistoryFile()));

  // Once the folder is there, a later save writes what memory kept.
  ASSERT_TRUE(QDir().mkpath(AppDataDir()));
  list.SaveHistory();
  EXPECT_EQ(ReadAll(HistoryFile()).toStdString(), kTwoRecords);
}

TEST_F(HistoryFileTest, SaveLeavesNoTemporaryFiles) {
  HistoryList list;
  list.SaveHistory();
  EXPECT_EQ(QDir(AppDataDir()).entryList({"fileshare*"}, QDir::Files | QDir::Hidden), QStringList{"fileshare.json"});
}

// A write cut off by the file-size limit (as a full disk would) leaves the
// old history whole and no partial file beside it.
TEST_F(HistoryFileTest, WriteFailingMidwayKeepsOldFile) {
  const QByteArray old = kTwoRecords;
  ASSERT_TRUE(WriteAll(HistoryFile(), old));
  HistoryRecords many;
  for (int i = 0; i < 50; ++i) {
    many.push_back(std::make_shared<HistoryItemInfo>(QDateTime::fromSecsSinceEpoch(1000 + i),
                                                     QStringLiteral("/x/file-%1.pdf").arg(i)));
  }
  const std::string text = history_file::Render(many);
  ASSERT_GT(text.size(), 1000u);
  const QString path = HistoryFile();
  const auto result = testsupport::RunInChild({}, [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {300, 300};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string error = history_file::WriteReplacing(path, text);
    EXPECT_FALSE(error.empty());
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
  EXPECT_EQ(ReadAll(HistoryFile()), old);
  EXPECT_EQ(QDir(AppDataDir()).entryList({"fileshare*"}, QDir::Files | QDir::Hidden), QStringList{"fileshare.json"});

  // Without the limit the same write replaces it.
  EXPECT_EQ(history_file::WriteReplacing(path, text), "");
  EXPECT_EQ(ReadAll(HistoryFile()).toStdString(), text);
}

TEST(HistoryItemInfoTest, NullAndWrongTypesThrow) {
  EXPECT_THROW(HistoryItemInfo::CreateItemInfo(nlohmann::json()), std::logic_error);
  try {
    HistoryItemInfo::CreateItemInfo(nlohmann::json());
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "null json");
  }
  for (const char* text :
       {R"({"path":"/a"})", R"({"time":1})", R"({"path":["/a"],"time":1})", R"([1,2])", R"({"path":"/a","time":{}})"}) {
    EXPECT_ANY_THROW(HistoryItemInfo::CreateItemInfo(nlohmann::json::parse(text))) << text;
  }
  const auto record = HistoryItemInfo::CreateItemInfo(nlohmann::json::parse(R"({"path":"/a","time":-1.5})"));
  EXPECT_EQ(record.Seconds(), 4294967295u) << "truncated toward zero, then the low 32 bits";
  const HistoryItemInfo older(QDateTime::fromSecsSinceEpoch(10), "/o");
  const HistoryItemInfo newer(QDateTime::fromSecsSinceEpoch(11), "/n");
  EXPECT_TRUE(newer < older);
  EXPECT_FALSE(older < newer);
  EXPECT_FALSE(older < older);
}

}  // namespace
}  // namespace historytest
