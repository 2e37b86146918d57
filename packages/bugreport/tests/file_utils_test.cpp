#include "bugreport/utils/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace bugreport {
namespace {

TEST(FileUtils, PathHelpers) {
  struct Case {
    const char* first;
    const char* second;
    const char* joined;
  };
  for (const Case& c : {Case{"a/", "b", "a/b"}, Case{"a", "b", "a/b"}, Case{"a\\", "b", "a\\b"}, Case{"", "b", "/b"}}) {
    EXPECT_EQ(utils::JoinPath(c.first, c.second), c.joined) << c.first;
  }
  struct Split {
    const char* path;
    const char* parent;
    const char* name;
  };
  for (const Split& c : {Split{"f", ".", ""}, Split{"", ".", ""}, Split{"/f", "", "f"}, Split{"a/b/", "a/b", ""},
                         Split{"/x/y.log", "/x", "y.log"}}) {
    EXPECT_EQ(utils::GetParentDir(c.path), c.parent) << c.path;
    EXPECT_EQ(utils::GetFileName(c.path), c.name) << c.path;
  }
}

TEST(FileUtils, FileTypes) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  std::ofstream(d + "/file") << "abc";
  ::mkdir((d + "/sub").c_str(), 0755);
  ASSERT_EQ(::symlink((d + "/gone").c_str(), (d + "/dangling").c_str()), 0);
  ASSERT_EQ(::symlink((d + "/sub").c_str(), (d + "/dirlink").c_str()), 0);
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    utils::FileType type;
    const char* text;
  };
  for (const Case& c : {Case{d + "/file", utils::kRegular, "regular"}, Case{d + "/sub", utils::kDirectory, "directory"},
                        Case{d + "/dangling", utils::kNotFound, "not found"},
                        Case{d + "/dirlink", utils::kDirectory, "directory"}, Case{d + "/fifo", utils::kFifo, "fifo"},
                        Case{"/dev/null", utils::kCharacter, "character"}, Case{d + "/none", utils::kNotFound, "not found"}}) {
    EXPECT_EQ(utils::GetFileType(c.path), c.type) << c.path;
    EXPECT_EQ(utils::ToString(utils::GetFileType(c.path)), c.text) << c.path;
  }
  EXPECT_EQ(utils::ToString(static_cast<utils::FileType>(42)), "unknown");
  EXPECT_EQ(utils::GetFileSize(d + "/file"), 3u);
  EXPECT_EQ(utils::GetFileSize(d + "/none"), 0u);
  EXPECT_TRUE(utils::RemoveFile(d + "/file"));
  EXPECT_FALSE(utils::RemoveFile(d + "/file"));
}

TEST(FileUtils, Md5AndVersion) {
  EXPECT_EQ(GetStringMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(GetStringMd5("&time=1700000000000&appSecret=s3cret"), "3fd1040e3d46f0a33a274053d24bd902");
  EXPECT_EQ(GetVersionName(), "R.2.5.12");
  EXPECT_EQ(GetCommitId(), "b3673a0");
}

TEST(FileUtils, VolumeQueries) {
  testsupport::TempDir dir;
  EXPECT_GT(utils::GetDiskSpace(dir.path()), 0u);
  const double usage = utils::GetDiskUsage(dir.path());
  EXPECT_GT(usage, 0.0);
  EXPECT_LE(usage, 100.0);

  const std::string missing = dir.path() + "/no/such/volume";
  EXPECT_EQ(utils::GetDiskSpace(missing), 0u);
  EXPECT_EQ(utils::GetDiskUsage(missing), 0.0);
  EXPECT_EQ(testsupport::GrepOwnLog("get [" + missing + "] driver space fail, errno: 2, msg: No such file or directory").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("get [" + missing + "]  driver space fail, errno: 2, msg: ").size(), 1u);
}

}  // namespace
}  // namespace bugreport
