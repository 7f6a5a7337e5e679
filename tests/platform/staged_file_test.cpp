// Staged files and staged directories on their own: the mode a staged file ends with,
// the order in which a staged directory puts its set in place, and what it leaves when
// it is dropped.
#include "platform/staged_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::DirectoryContents;
using test::Sandbox;

void Put(FILE* f, const char* text) {
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  ASSERT_EQ(StagedDirectory::Close(f), 0);
}

// mkstemp makes its file 0600; the staged file ends with the mode that a plain fopen
// would have given it (0666 less the umask), as the earlier file of that name had.
TEST(StagedFile, EndsWithTheModeOfAPlainFopen) {
  Sandbox box;
  const mode_t mask = umask(027);
  StagedFile file(box.WorkDir() + "out.txt");
  ASSERT_NE(file.Stream(), nullptr);
  std::fputs("text\n", file.Stream());
  const bool committed = file.Commit();
  umask(mask);
  ASSERT_TRUE(committed);
  struct stat st{};
  ASSERT_EQ(stat((box.WorkDir() + "out.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The index goes first and comes last: while the others take their names, no index
// stands beside them; then it is in place and the private directory is gone.
TEST(StagedDirectory, PlacesTheIndexLastAfterRemovingTheEarlierOneFirst) {
  Sandbox box;
  const std::string work = box.WorkDir();
  box.WriteWork("index", "earlier index\n");
  box.WriteWork("a", "earlier a\n");
  std::map<std::string, std::string> between;
  {
    StagedDirectory set(work, "set");
    Put(set.Create("index"), "new index\n");
    Put(set.Create("a"), "new a\n");
    Put(set.Create("b"), "new b\n");
    EXPECT_EQ(DirectoryContents(work).size(), 3u) << "a, index and the private directory";
    std::string failed;
    ASSERT_TRUE(set.PlaceAll("index", [&] { between = DirectoryContents(work); }, &failed)) << failed;
  }
  EXPECT_EQ(between.count("index"), 0u);
  EXPECT_EQ(between.at("a"), "new a\n");
  EXPECT_EQ(between.at("b"), "new b\n");
  EXPECT_EQ(DirectoryContents(work),
            (std::map<std::string, std::string>{{"a", "new a\n"}, {"b", "new b\n"}, {"index", "new index\n"}}));
}

// A set that is dropped leaves the earlier files as they were and no private directory;
// a final name that is a directory is refused as the file is created.
TEST(StagedDirectory, DroppedSetLeavesTheEarlierFiles) {
  Sandbox box;
  const std::string work = box.WorkDir();
  box.WriteWork("a", "earlier a\n");
  std::filesystem::create_directory(work + "d");
  const auto before = DirectoryContents(work);
  {
    StagedDirectory set(work, "set");
    Put(set.Create("a"), "new a\n");
    errno = 0;
    EXPECT_EQ(set.Create("d"), nullptr);
    EXPECT_EQ(errno, EISDIR);
  }
  EXPECT_EQ(DirectoryContents(work), before);
}

}  // namespace
}  // namespace zeq
