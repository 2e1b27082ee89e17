// The file-safety unit both commands share: temporary names that fit, the
// backup suffix from the environment, entries judged, whole copies.
#include "platform/posix/file_safety.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/e2e_support.h"

namespace mojikit {
namespace {

using test::TempFolder;

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
std::string LastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(FileSafety, TemporaryNamesFitBesideAnyName) {
  TempFolder dir;
  // A name counts as shortened once the additions no longer fit in 255 bytes. The dot, 245 bytes
  // and ".part-" already make 252, which leaves too little for the rest.
  const struct {
    std::string name;
    bool shortened;
  } cases[] = {
      {"K16X16.F00", false},
      {std::string(245, 'F'), true},
      {std::string(255, 'F'), true},
      // Cut where a character starts: 84 three-byte characters and three bytes over.
      {[] {
         std::string s;
         for (int i = 0; i < 85; ++i) s += "字";
         return s;
       }(),
       true},
  };
  for (const auto& c : cases) {
    const std::string target = dir.Path(c.name);
    const std::string temporary = TemporaryNameBeside(target, 7);
    const std::string name = LastName(temporary);
    // The limit counts bytes, not characters.
    EXPECT_LE(name.size(), 255u) << c.name.size();
    EXPECT_EQ(temporary.substr(0, dir.path().size() + 2), dir.path() + "/.");
    EXPECT_EQ(name.substr(name.size() - 2), "-7");
    // An uncut name stands whole at index 1, right after the dot; a cut one is not found there.
    EXPECT_EQ(name.find(c.name) == 1, !c.shortened) << c.name.size();
    // Valid as a name: it can be made.
    std::string made;
    // The path comes back in made. The descriptor and the file are the caller's, so both are
    // cleaned up before the next case.
    const int fd = CreateTemporaryBeside(target, 0600, made);
    ASSERT_GE(fd, 0) << c.name.size();
    close(fd);
    EXPECT_EQ(unlink(made.c_str()), 0);
    // The cut never splits a character: no continuation byte follows the dot.
    const std::string kept = name.substr(1, name.find(".part-") - 1);
    EXPECT_TRUE(kept.empty() || (static_cast<unsigned char>(kept.back()) & 0xC0) != 0xC0);
    // The kept part must be a prefix of the name: bytes go from the end only.
    EXPECT_EQ(c.name.substr(0, kept.size()), kept);
  }
}

TEST(FileSafety, BackupSuffixFromTheEnvironment) {
  // A null stands for an unset variable. An empty suffix or one with a slash falls back to "~",
  // "none" and "off" win over a given suffix, and "numbered" still gives "~".
  const struct {
    const char* simple;
    const char* control;
    std::string suffix;
  } cases[] = {
      {nullptr, nullptr, "~"},      {".bak", nullptr, ".bak"},  {"", nullptr, "~"},
      {"a/b", nullptr, "~"},        {".bak", "none", ""},       {nullptr, "off", ""},
      {".orig", "simple", ".orig"}, {nullptr, "numbered", "~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BackupSuffixFrom(c.simple, c.control), c.suffix)
        << (c.simple ? c.simple : "unset") << " " << (c.control ? c.control : "unset");
  }
}

TEST(FileSafety, EntriesAndLinks) {
  TempFolder dir;
  dir.Write("file", {1, 2, 3});
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  // The targets are relative, so they count from the link's folder and not from the working
  // directory. link2 needs two steps to reach the file.
  ASSERT_EQ(symlink("file", dir.Path("link").c_str()), 0);
  ASSERT_EQ(symlink("link", dir.Path("link2").c_str()), 0);
  ASSERT_EQ(symlink("missing", dir.Path("dangling").c_str()), 0);
  EXPECT_EQ(JudgeOutput(dir.Path("file")), OutputEntry::Regular);
  EXPECT_EQ(JudgeOutput(dir.Path("none")), OutputEntry::Missing);
  EXPECT_EQ(JudgeOutput(dir.Path("fifo")), OutputEntry::Fifo);
  EXPECT_EQ(JudgeOutput(dir.path()), OutputEntry::Folder);
  EXPECT_EQ(JudgeOutput("/dev/null"), OutputEntry::CharDevice);
  EXPECT_EQ(JudgeOutput(dir.Path("link2")), OutputEntry::Regular);
  EXPECT_EQ(FollowLinks(dir.Path("link2")), dir.Path("file"));
  // A dangling link still yields the path it names, though nothing exists there.
  EXPECT_EQ(FollowLinks(dir.Path("dangling")), dir.Path("missing"));
  EXPECT_EQ(FollowLinks(dir.Path("file")), dir.Path("file"));
}

TEST(FileSafety, WholeCopyOrNone) {
  TempFolder dir;
  // 200000 is no multiple of 4096 (48 blocks and 3392 bytes), so a copy in such blocks ends with a
  // partial one.
  dir.Write("font", std::vector<uint8_t>(200000, 0x5A));
  const int fd = open(dir.Path("font").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The result is 0 or an errno value. The descriptor stays open for the caller and serves all
  // three calls.
  EXPECT_EQ(CopyWholeFile(fd, dir.Path("font~")), 0);
  EXPECT_EQ(dir.Read("font~"), dir.Read("font"));
  EXPECT_EQ(CopyWholeFile(fd, dir.Path(std::string(256, 'x'))), ENAMETOOLONG);
  EXPECT_EQ(CopyWholeFile(fd, dir.Path("none/font~")), ENOENT);
  close(fd);
}

}  // namespace
}  // namespace mojikit
