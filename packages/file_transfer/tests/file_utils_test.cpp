#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "file_transfer/utils/file_utils.h"
#include "testsupport/temp_dir.h"

namespace vexa {
namespace transfer {
namespace {

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(FileUtilsTest, GetUniqueFilename) {
  struct Case {
    std::vector<std::string> present;
    std::string name;
    std::string expected;
  };
  std::vector<std::string> all = {"a.txt"};
  for (int i = 1; i <= 254; ++i) all.push_back("a(" + std::to_string(i) + ").txt");
  const std::vector<Case> cases = {
      {{}, "a.txt", "a.txt"},
      {{"a.txt", "a(1).txt"}, "a.txt", "a(2).txt"},
      {{"a.tar.gz"}, "a.tar.gz", "a(1).tar.gz"},
      {{".profile"}, ".profile", "(1).profile"},
      {{"README"}, "README", "README(1)"},
      {all, "a.txt", ""},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    for (const auto& name : c.present) Touch(dir.path() + "/" + name);
    const std::string result = GetUniqueFilename(dir.path(), c.name);
    EXPECT_EQ(result, c.expected) << c.name << " with " << c.present.size() << " present";
    EXPECT_EQ(result.find_first_of("/\\"), std::string::npos);
  }
}

TEST(FileUtilsTest, GetFilenameFromPathNeverKeepsASeparator) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/x/y.txt", "y.txt"}, {"C:\\x\\y.txt", "y.txt"}, {"d/", ""},          {"plain", "plain"},
      {"../../etc/passwd", "passwd"}, {"a\\b/c", "c"}, {"", ""}, {"..", ".."}, {"x/..\\", ""},
  };
  for (const auto& [path, expected] : cases) {
    const std::string name = GetFilenameFromPath(path);
    EXPECT_EQ(name, expected) << path;
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << path;
  }
}

TEST(FileUtilsTest, CreateDir) {
  testsupport::TempDir dir;
  const std::string t = dir.path() + "/t";
  ASSERT_EQ(::mkdir(t.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((t + "/a").c_str(), 0755), 0);
  Touch(t + "/file");

  EXPECT_TRUE(CreateDir(t + "/a/b/c"));
  EXPECT_TRUE(IsDir(t + "/a/b"));
  EXPECT_TRUE(IsDir(t + "/a/b/c"));
  EXPECT_TRUE(CreateDir(t + "/file"));  // exists, of any kind
  EXPECT_FALSE(CreateDir(""));
  EXPECT_FALSE(CreateDir(t + "/file/below"));
  EXPECT_FALSE(PathExists(t + "/file/below"));
}

TEST(FileUtilsTest, FormatSize) {
  const std::vector<std::pair<uint64_t, std::string>> cases = {
      {0, "0.00Bytes"},       {512, "512.00Bytes"},          {1023, "1023.00Bytes"}, {1536, "1.50KB"},
      {1048576, "1.00MB"},    {1073741824, "1.00GB"},        {1ULL << 40, "1024.00GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatSize(bytes), text) << bytes;
}

TEST(FileUtilsTest, SizesSpaceRenameRemove) {
  testsupport::TempDir dir;
  const std::string f = dir.path() + "/f";
  std::ofstream(f) << "12345";
  EXPECT_EQ(GetFileSize(f), 5u);
  EXPECT_EQ(GetFileSize(dir.path() + "/missing"), 0u);

  bool ok = false;
  EXPECT_GT(GetAvaliableSpace(dir.path(), ok), 0u);
  EXPECT_TRUE(ok);
  ok = true;
  EXPECT_EQ(GetAvaliableSpace(dir.path() + "/missing", ok), 0u);
  EXPECT_FALSE(ok);

  EXPECT_TRUE(Rename(f, dir.path() + "/g"));
  EXPECT_FALSE(PathExists(f));
  EXPECT_FALSE(Rename(f, dir.path() + "/h"));
  EXPECT_TRUE(Remove(dir.path() + "/g"));
  EXPECT_FALSE(Remove(dir.path() + "/g"));
}

}  // namespace
}  // namespace transfer
}  // namespace vexa
