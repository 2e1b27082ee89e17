// mojikit-font and the files around it, through the binary: outputs that are
// devices, FIFOs, links or mount points, sources that never end, fonts changed
// in place while another run writes them, names as long as the system allows,
// and a standard output that cannot be written.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "font/font_header.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

constexpr uint32_t kGlyph3021 = 1411;  // JIS 3021 in the full layout
constexpr uint32_t kBytes16 = 32;      // a glyph of 16 dots

std::vector<uint8_t> PaperFont() {
  return MakeFont(16, kFullLayoutGlyphs, kFullLayout, [](uint32_t, uint32_t) { return 0xFF; });
}

std::vector<uint8_t> GlyphBytes(const std::vector<uint8_t>& font, uint32_t n) {
  const auto at = font.begin() + kHeaderBytes + (n - 1) * kBytes16;
  return {at, at + kBytes16};
}

mode_t KindOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// mojikit-font under a shell that first runs `setup` (ulimit, a redirection
// of its own, variables).
Outcome RunWithShell(const TempFolder& dir, const std::string& setup,
                     const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-c", setup + " exec \"$0\" \"$@\"", MOJIKIT_FONT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(dir, "/bin/sh", all);
}

// A character device is written through and stays one; a FIFO, a folder and
// a socket are refused at once; a link is followed and stays a link.
TEST(FontToolOutputs, JudgedByTheirEntry) {
  TempFolder dir;
  dir.Write("F.F00", MakeFont(16, kFullLayoutGlyphs));
  ASSERT_EQ(mkfifo(dir.Path("out.bdf").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.Path("sheets").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.Path("real").c_str(), 0755), 0);
  ASSERT_EQ(symlink("real/s.png", dir.Path("s.png").c_str()), 0);
  ASSERT_EQ(symlink("real", dir.Path("images").c_str()), 0);

  const Outcome toNull = RunFontTool(dir, {"export", "F.F00", "-o", "/dev/null"});
  EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
  EXPECT_EQ(KindOf("/dev/null"), S_IFCHR);

  const struct {
    std::vector<std::string> args;
    std::string message;
  } refused[] = {
      {{"export", "F.F00", "-o", "out.bdf"}, "cannot put in place 'out.bdf': it is a FIFO"},
      {{"render", "F.F00", "-o", "out.bdf"}, "it is a FIFO; nothing was written"},
      {{"preview", "F.F00", "亜", "-o", "sheets"}, "cannot put in place 'sheets': it is a folder"},
  };
  for (const auto& c : refused) {
    const Outcome o = RunFontTool(dir, c.args);
    EXPECT_EQ(o.exitCode, 1) << c.args[0];
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_EQ(KindOf(dir.Path("out.bdf")), S_IFIFO);

  const Outcome linked = RunFontTool(dir, {"render", "F.F00", "-o", "s.png"});
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  EXPECT_EQ(KindOf(dir.Path("s.png")), S_IFLNK);
  EXPECT_GT(ReadGreyPng(dir.Path("real/s.png")).width, 0u);

  const Outcome images = RunFontTool(
      dir, {"export", "F.F00", "-o", "images", "--format", "pbm", "--glyphs", "0x3021-0x3022"});
  EXPECT_EQ(images.exitCode, 0) << images.err;
  EXPECT_EQ(KindOf(dir.Path("images")), S_IFLNK);
  EXPECT_TRUE(dir.Exists("real/3021.pbm") && dir.Exists("real/3022.pbm"));
  EXPECT_EQ(FolderEntries(dir),
            (std::vector<std::string>{"F.F00", "images", "out.bdf", "real", "s.png", "sheets"}));
}

// As root, a device node made in the folder is written through, not replaced.
TEST(FontToolOutputs, DeviceNodeIsWrittenThrough) {
  TempFolder dir;
  if (mknod(dir.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  dir.Write("F.F00", MakeFont(16, kFullLayoutGlyphs));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "F.F00", "-o", "null"},
        std::vector<std::string>{"render", "F.F00", "-o", "null"},
        std::vector<std::string>{"export", "F.F00", "-o", "null", "--format", "otb"}}) {
    const Outcome o = RunFontTool(dir, args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(KindOf(dir.Path("null")), S_IFCHR) << args.back();
  }
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"F.F00", "null"}));
}

// The images' folder is the font's: the font is not written over by its own image.
TEST(FontToolOutputs, InputNamedLikeAnImageIsRefused) {
  TempFolder dir;
  ASSERT_EQ(mkdir(dir.Path("o").c_str(), 0755), 0);
  const std::vector<uint8_t> font = MakeFont(16, kFullLayoutGlyphs);
  dir.Write("o/3021.png", font);
  const Outcome o = RunFontTool(
      dir, {"export", "o/3021.png", "-o", "o", "--format", "png", "--glyphs", "0x3021-0x3022"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("which is read: nothing was written"), std::string::npos) << o.err;
  EXPECT_EQ(dir.Read("o/3021.png"), font);
  EXPECT_FALSE(dir.Exists("o/3022.png"));
}

// Glyph images go into a mount point, which cannot be renamed, as into any folder.
TEST(FontToolOutputs, ImagesIntoAMountPoint) {
  TempFolder dir;
  ASSERT_EQ(mkdir(dir.Path("mnt").c_str(), 0755), 0);
  if (mount("tmpfs", dir.Path("mnt").c_str(), "tmpfs", 0, "size=4m") != 0) {
    GTEST_SKIP() << "mounting a tmpfs needs root";
  }
  dir.Write("F.F00", MakeFont(16, kFullLayoutGlyphs));
  const Outcome o = RunFontTool(
      dir, {"export", "F.F00", "-o", "mnt", "--format", "png", "--glyphs", "0x3021-0x3030"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_TRUE(dir.Exists("mnt/3021.png") && dir.Exists("mnt/3030.png"));
  umount2(dir.Path("mnt").c_str(), MNT_DETACH);
}

// A FIFO or a device is never read until it ends, nor waited on.
TEST(FontToolSources, OnlyFilesAreRead) {
  TempFolder dir;
  dir.Write("F.F00", PaperFont());
  ASSERT_EQ(mkfifo(dir.Path("src.bdf").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"import", "src.bdf", "-o", "K.F00", "--size", "16"}, "no regular file"},
      {{"import", "/dev/zero", "-o", "K.F00", "--size", "16"}, "no regular file"},
      {{"render", "/dev/zero", "-o", "s.png"}, "no regular file"},
      {{"info", "/dev/zero"}, "bytes a font that is no regular file can have: refused"},
      {{"copy", "/dev/zero", "F.F00", "--glyphs", "1"}, "no regular file"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunFontTool(dir, c.args);
    EXPECT_EQ(o.exitCode, 1) << c.args[0] << " " << c.args[1];
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"F.F00", "src.bdf"}));
}

// A FIFO named like an image in the folder is passed over with a note.
TEST(FontToolSources, FifoInAnImageFolderIsSkipped) {
  TempFolder dir;
  dir.Write("F.F00", PaperFont());
  ASSERT_EQ(mkdir(dir.Path("img").c_str(), 0755), 0);
  std::string pbm = "P1\n16 16\n";
  for (int i = 0; i < 256; ++i) pbm += "1 ";
  dir.Write("img/3021.pbm", {pbm.begin(), pbm.end()});
  ASSERT_EQ(mkfifo(dir.Path("img/3022.pbm").c_str(), 0600), 0);
  const Outcome o = RunFontTool(dir, {"import-glyphs", "F.F00", "img"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("1 entry named like an image but no regular file skipped"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(GlyphBytes(dir.Read("F.F00"), kGlyph3021), std::vector<uint8_t>(kBytes16, 0x00));
}

// A PNG of 16384 x 16384 grey pixels, written a row at a time, one bit each.
void WriteHugePng(const std::string& path) {
  constexpr uint32_t kSide = 16384;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, kSide, kSide, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kSide / 8, 0xFF);
  for (uint32_t y = 0; y < kSide; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// Its size is read from its header and compared before a pixel is decoded,
// so that too little memory for its pixels does not matter.
TEST(FontToolSources, ImageSizeIsCheckedBeforeItsPixels) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  TempFolder dir;
  dir.Write("F.F00", PaperFont());
  ASSERT_EQ(mkdir(dir.Path("img").c_str(), 0755), 0);
  WriteHugePng(dir.Path("img/3021.png"));
  const Outcome o = RunWithShell(dir, "ulimit -v 200000;", {"import-glyphs", "F.F00", "img"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("is 16384 x 16384 pixels; the glyphs of 'F.F00' are 16 x 16"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(dir.Read("F.F00"), PaperFont());
}

// Whatever is written to a full standard output is a failure, with a message.
TEST(FontToolStandardOutput, AFailedWriteIsAnError) {
  TempFolder dir;
  dir.Write("F.F00", MakeFont(16, kFullLayoutGlyphs));
  dir.Write("G.F00", PaperFont());
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"info", "F.F00"}, 1},
      {{"show", "F.F00", "1"}, 1},
      {{"--help"}, 1},
      {{"--version"}, 1},
      {{"info", "--help"}, 1},
      {{"diff", "F.F00", "F.F00"}, 2},
      {{"diff", "F.F00", "G.F00"}, 2},
  };
  for (const auto& c : cases) {
    const Outcome o = RunWithShell(dir, "exec >/dev/full;", c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.args[0];
    EXPECT_EQ(o.err, "mojikit-font: cannot write to standard output: No space left on device\n")
        << c.args[0];
  }
}

// diff tells equal (0), different (1) and trouble (2) apart, as cmp does.
TEST(FontToolDiff, ThreeExitCodes) {
  TempFolder dir;
  dir.Write("F.F00", MakeFont(16, kFullLayoutGlyphs));
  dir.Write("G.F00", PaperFont());
  dir.Write("K24.F00", MakeFont(24, 10));
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"diff", "F.F00", "F.F00"}, 0},     {{"diff", "F.F00", "G.F00"}, 1},
      {{"diff", "F.F00", "none"}, 2},      {{"diff", "F.F00", "K24.F00"}, 2},
      {{"diff", "F.F00", "/dev/zero"}, 2}, {{"diff", "F.F00"}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFontTool(dir, c.args).exitCode, c.exitCode) << c.args.back();
  }
}

// In place: the file itself is written, so a hard link sees the change and
// the mode stays; the font as it was is in its backup.
TEST(FontToolInPlace, KeepsTheFileAndBacksItUp) {
  TempFolder dir;
  const std::vector<uint8_t> before = PaperFont();
  dir.Write("D.F00", before);
  dir.Write("S.F00", MakeFont(16, kFullLayoutGlyphs));
  ASSERT_EQ(chmod(dir.Path("D.F00").c_str(), 0640), 0);
  ASSERT_EQ(link(dir.Path("D.F00").c_str(), dir.Path("hard.F00").c_str()), 0);
  const Outcome o = RunFontTool(dir, {"copy", "S.F00", "D.F00", "--glyphs", "0x3021"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::vector<uint8_t> after = dir.Read("hard.F00");
  EXPECT_EQ(after, dir.Read("D.F00"));
  EXPECT_EQ(GlyphBytes(after, kGlyph3021), GlyphBytes(dir.Read("S.F00"), kGlyph3021));
  EXPECT_EQ(dir.Read("D.F00~"), before);
  struct stat st {};
  ASSERT_EQ(stat(dir.Path("D.F00").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"D.F00", "D.F00~", "S.F00", "hard.F00"}));
}

// The backup's name follows SIMPLE_BACKUP_SUFFIX; VERSION_CONTROL=none makes none.
TEST(FontToolInPlace, BackupAsTheEnvironmentSays) {
  TempFolder dir;
  dir.Write("D.F00", PaperFont());
  dir.Write("S.F00", MakeFont(16, kFullLayoutGlyphs));
  const Outcome suffix =
      RunWithShell(dir, "SIMPLE_BACKUP_SUFFIX=.bak; export SIMPLE_BACKUP_SUFFIX;",
                   {"copy", "S.F00", "D.F00", "--glyphs", "0x3021"});
  EXPECT_EQ(suffix.exitCode, 0) << suffix.err;
  EXPECT_EQ(dir.Read("D.F00.bak"), PaperFont());
  const Outcome none = RunWithShell(dir, "VERSION_CONTROL=none; export VERSION_CONTROL;",
                                    {"copy", "S.F00", "D.F00", "--glyphs", "0x3022"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"D.F00", "D.F00.bak", "S.F00"}));
}

// A lock held by another writer (as the editor holds it) refuses the change
// before anything is written.
TEST(FontToolInPlace, RefusedWhileAnotherRunHoldsTheLock) {
  TempFolder dir;
  dir.Write("D.F00", PaperFont());
  dir.Write("S.F00", MakeFont(16, kFullLayoutGlyphs));
  const int held = open(dir.Path("D.F00").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"copy", "S.F00", "D.F00", "--glyphs", "0x3021"},
        std::vector<std::string>{"import-glyphs", "D.F00", "3021.pbm"}}) {
    const Outcome o = RunFontTool(dir, args);
    EXPECT_EQ(o.exitCode, 1) << args[0];
    EXPECT_EQ(o.err, "mojikit-font: The file is in use by another run: D.F00\n") << args[0];
  }
  close(held);
  EXPECT_EQ(dir.Read("D.F00"), PaperFont());
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"D.F00", "S.F00"}));
}

// Twenty copies at once into one font: each glyph is written (exit 0) or
// refused (exit 1), never lost.
TEST(FontToolInPlace, ConcurrentCopiesLoseNothing) {
  TempFolder dir;
  dir.Write("D.F00", PaperFont());
  const std::vector<uint8_t> source = MakeFont(16, kFullLayoutGlyphs);
  dir.Write("S.F00", source);
  constexpr int kRuns = 20;
  std::vector<std::thread> runs;
  std::vector<Outcome> outcomes(kRuns);
  std::vector<TempFolder> logs(kRuns);  // each run's own output files
  for (int i = 0; i < kRuns; ++i) {
    runs.emplace_back([&, i] {
      char code[8];
      std::snprintf(code, sizeof code, "0x%04X", 0x3021 + i);
      outcomes[i] = RunProgram(logs[i], MOJIKIT_FONT_BINARY,
                               {"copy", dir.Path("S.F00"), dir.Path("D.F00"), "--glyphs", code});
    });
  }
  for (std::thread& t : runs) t.join();
  const std::vector<uint8_t> after = dir.Read("D.F00");
  int written = 0;
  for (int i = 0; i < kRuns; ++i) {
    const uint32_t n = kGlyph3021 + static_cast<uint32_t>(i);
    if (outcomes[i].exitCode == 0) {
      ++written;
      EXPECT_EQ(GlyphBytes(after, n), GlyphBytes(source, n)) << i;
    } else {
      EXPECT_EQ(outcomes[i].exitCode, 1) << i;
      EXPECT_NE(outcomes[i].err.find("The file is in use by another run"), std::string::npos)
          << outcomes[i].err;
      EXPECT_EQ(GlyphBytes(after, n), std::vector<uint8_t>(kBytes16, 0xFF)) << i;
    }
  }
  EXPECT_GT(written, 0);
}

// The editor holds the font: a copy into it is refused, and the editor's run
// goes on and ends as it should.
TEST(FontToolInPlace, RefusedWhileTheEditorEdits) {
  TempFolder dir;
  dir.Write("D.F00", PaperFont());
  dir.Write("S.F00", MakeFont(16, kFullLayoutGlyphs));
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const std::string editor = MOJIKIT_BINARY;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    dup2(keys[0], 0);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(keys[1]);
    execl(editor.c_str(), editor.c_str(), "D.F00", "/E", "/M", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keys[0]);
  // Waits until the editor holds the font's lock.
  bool locked = false;
  const int probe = open(dir.Path("D.F00").c_str(), O_RDONLY);
  for (int i = 0; i < 1000 && !locked; ++i) {
    locked = flock(probe, LOCK_EX | LOCK_NB) != 0;
    if (!locked) {
      flock(probe, LOCK_UN);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  close(probe);
  ASSERT_TRUE(locked);
  const Outcome o = RunFontTool(dir, {"copy", "S.F00", "D.F00", "--glyphs", "0x3021"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "mojikit-font: The file is in use by another run: D.F00\n");
  close(keys[1]);  // the end of the key stream ends the editor
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.Read("D.F00"), PaperFont());
}

// Names as long as the folder takes: the temporaries are shortened to fit;
// a name past the limit is told as too long.
TEST(FontToolNames, AsLongAsTheSystemAllows) {
  TempFolder dir;
  const std::string font = std::string(241, 'F') + ".F00";   // 245 bytes
  const std::string sheet = std::string(251, 's') + ".png";  // 255 bytes
  dir.Write(font, PaperFont());
  dir.Write("S.F00", MakeFont(16, kFullLayoutGlyphs));
  const Outcome copied = RunFontTool(dir, {"copy", "S.F00", font, "--glyphs", "0x3021"});
  EXPECT_EQ(copied.exitCode, 0) << copied.err;
  EXPECT_TRUE(dir.Exists(font + "~"));
  const Outcome rendered = RunFontTool(dir, {"render", font, "-o", sheet});
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  EXPECT_TRUE(dir.Exists(sheet));
  const Outcome tooLong = RunFontTool(dir, {"render", font, "-o", "x" + sheet});
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_NE(tooLong.err.find("File name too long"), std::string::npos) << tooLong.err;
  // A font of 255 bytes has no room for its backup's name: nothing is written.
  const std::string longest = std::string(251, 'L') + ".F00";
  dir.Write(longest, PaperFont());
  const Outcome noBackup = RunFontTool(dir, {"copy", "S.F00", longest, "--glyphs", "0x3021"});
  EXPECT_EQ(noBackup.exitCode, 1);
  EXPECT_NE(noBackup.err.find("could not be made: File name too long"), std::string::npos)
      << noBackup.err;
  EXPECT_EQ(dir.Read(longest), PaperFont());
  EXPECT_EQ(FolderEntries(dir),
            (std::vector<std::string>{font, font + "~", longest, "S.F00", sheet}));
}

// The editor's backup of a font with a long name has a temporary that fits.
TEST(FontToolNames, TheEditorBacksUpALongName) {
  TempFolder dir;
  const std::string font = std::string(241, 'E') + ".F00";  // 245 bytes
  dir.Write(font, PaperFont());
  const Outcome o = RunTool(dir, {font, "/E", "/GH", "5", "/M"});
  EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
  EXPECT_EQ(dir.Read(font + "~"), PaperFont());
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{font, font + "~"}));
}

}  // namespace
}  // namespace mojikit::test
