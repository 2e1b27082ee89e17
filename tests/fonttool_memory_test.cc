// Fonts read a window of glyphs at a time: the glyphs are those of a whole
// read, a read that fails part way leaves nothing behind, and no job on a
// large font holds it whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fonttool/diff.h"
#include "fonttool/font_file.h"
#include "fonttool/render.h"
#include "tests/font_fixture.h"
#include "tests/fonttool_test_support.h"

namespace mojikit::test {
namespace {

constexpr off_t kReadableBytes = off_t{1} << 20;

// pread that gives the first megabyte of the file and fails past it, so that
// a read across it gets part of what it asked for, then the error.
ssize_t FailPastFirstMegabyte(int fd, void* into, size_t bytes, off_t at) {
  if (at >= kReadableBytes) {
    errno = EIO;
    return -1;
  }
  return pread(fd, into, std::min<size_t>(bytes, kReadableBytes - at), at);
}

bool IsPaperGlyph(const FontImage& font, uint32_t n) {
  const uint8_t* glyph = font.Glyph(n);
  return std::all_of(glyph, glyph + font.BytesPerGlyph(), [](uint8_t b) { return b == 0xFF; });
}

// 70000 glyphs of 16 x 16 are two megabytes, more than a window; the last
// one is cut short.
std::vector<uint8_t> LargeFontBytes() {
  std::vector<uint8_t> bytes = MakeFont(16, 70000);
  bytes.resize(bytes.size() - 11);
  return bytes;
}

TEST(StreamedFont, GivesTheGlyphsOfAWholeRead) {
  TempFolder dir;
  dir.Write("F.F00", LargeFontBytes());
  const Expected<FontImage> whole = LoadFont(dir.Path("F.F00"));
  ASSERT_TRUE(whole.ok()) << whole.error();
  const FontImage& w = whole.value();
  std::vector<uint32_t> forward;
  for (uint32_t n = 1; n <= w.GlyphCount(); ++n) forward.push_back(n);
  const std::vector<uint32_t> backward(forward.rbegin(), forward.rend());
  const std::vector<uint32_t> outOfTurn = {70000, 1, 32768, 32769, 5, 69999, 40000, 2, 70000};
  for (const std::vector<uint32_t>* order :
       std::initializer_list<const std::vector<uint32_t>*>{&forward, &backward, &outOfTurn}) {
    const Expected<FontImage> streamed = OpenFont(dir.Path("F.F00"));
    ASSERT_TRUE(streamed.ok()) << streamed.error();
    const FontImage& s = streamed.value();
    ASSERT_NE(s.stream, nullptr);
    EXPECT_EQ(s.GlyphCount(), w.GlyphCount());
    EXPECT_EQ(s.WholeGlyphs(), w.WholeGlyphs());
    EXPECT_EQ(s.partialBytes, w.partialBytes);
    EXPECT_EQ(s.header, w.header);
    for (const uint32_t n : *order) {
      ASSERT_EQ(0, std::memcmp(s.Glyph(n), w.Glyph(n), 32)) << "glyph " << n;
    }
    EXPECT_EQ(s.ReadError(), "");
  }
}

// What cannot be streamed is read whole, with the messages of a whole read.
TEST(StreamedFont, OpensAsAWholeReadWouldOrRefuses) {
  TempFolder dir;
  dir.Write("short", std::vector<uint8_t>(63, 0));
  std::vector<uint8_t> tall = MakeFont(16, 2);
  tall[kHeightOffset] = 24;
  dir.Write("tall", tall);
  for (const std::string name : {"short", "missing", "tall"}) {
    const Expected<FontImage> whole = LoadFont(dir.Path(name));
    const Expected<FontImage> streamed = OpenFont(dir.Path(name));
    ASSERT_FALSE(streamed.ok()) << name;
    EXPECT_EQ(streamed.error(), whole.error());
  }
  const int pipeFds[2] = {-1, -1};
  ASSERT_EQ(pipe(const_cast<int*>(pipeFds)), 0);
  const std::vector<uint8_t> bytes = MakeFont(8, 3);
  ASSERT_EQ(write(pipeFds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(pipeFds[1]);
  // A pipe is no file: it is refused, never read until it ends.
  const std::string pipePath = "/dev/fd/" + std::to_string(pipeFds[0]);
  const Expected<FontImage> piped = OpenFont(pipePath);
  close(pipeFds[0]);
  ASSERT_FALSE(piped.ok());
  EXPECT_EQ(piped.error(), "'" + pipePath + "' is no regular file: only files are read");
}

// A read that fails, or a file cut short under the reader, is kept to be
// told; from there on every glyph reads as paper.
TEST(StreamedFont, AReadThatFailsIsKept) {
  const struct {
    const char* name;
    ReadAtFunction readAt;
    bool cutShort;
    std::string error;  // after the path
  } cases[] = {
      {"an error after part of a read", FailPastFirstMegabyte, false,
       "cannot read 'PATH': Input/output error"},
      {"a file cut short", nullptr, true, "'PATH' became shorter while it was read"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    dir.Write("F.F00", LargeFontBytes());
    const std::string path = dir.Path("F.F00");
    const Expected<FontImage> streamed = OpenFont(path, c.readAt);
    ASSERT_TRUE(streamed.ok()) << streamed.error();
    if (c.cutShort) {
      ASSERT_EQ(truncate(path.c_str(), kReadableBytes), 0);
    }
    const FontImage& s = streamed.value();
    EXPECT_EQ(s.GlyphCount(), 70000u) << c.name;  // as the file was when opened
    uint32_t paper = 0;
    for (uint32_t n = 1; n <= s.GlyphCount(); ++n) paper += IsPaperGlyph(s, n);
    std::string expected = c.error;
    expected.replace(expected.find("PATH"), 4, path);
    EXPECT_EQ(s.ReadError(), expected) << c.name;
    EXPECT_GE(paper, 70000u - kReadableBytes / 32) << c.name;
  }
}

// Neither PNG is left when a glyph could not be read.
TEST(StreamedFont, NoPictureOfGlyphsThatCouldNotBeRead) {
  TempFolder dir;
  dir.Write("F.F00", LargeFontBytes());
  const Expected<FontImage> bad = OpenFont(dir.Path("F.F00"), FailPastFirstMegabyte);
  ASSERT_TRUE(bad.ok()) << bad.error();
  const FontImage& font = bad.value();
  font.Glyph(40000);  // past the readable part
  const std::string error = font.ReadError();
  ASSERT_NE(error, "");
  const Expected<SheetSize> sheet = RenderSheetPng(dir.Path("s.png"), font, 1, 94, 1);
  ASSERT_FALSE(sheet.ok());
  EXPECT_EQ(sheet.error(), error);
  EXPECT_EQ(RenderDiffPng(dir.Path("d.png"), font, font, {{1, 1, 3}}, 1), error);
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"F.F00"});
}

std::vector<Rgb> ReadRgbPng(const std::string& path, uint32_t& width, uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<Rgb> pixels(size_t{image.width} * image.height);
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  width = image.width;
  height = image.height;
  return pixels;
}

// Drawn a line of pixels at a time, the picture of a diff is the whole sheet,
// for one glyph, a line and a part, and at a scale.
TEST(DiffPicture, WrittenByLinesIsTheWholeSheet) {
  const FontImage a = MakeFontImage(16, true, 40);
  FontImage b = a;
  for (uint32_t n = 1; n <= 40; n += 3) SetDot(b, n, n % 16, (n * 5) % 16);
  for (uint32_t n = 2; n <= 40; n += 5) SetDot(b, n, 15 - n % 16, 3);
  const FontDifference d = CompareFonts(a, b);
  ASSERT_GT(d.glyphs.size(), kDiffPerLine);
  const std::vector<GlyphDifference> one(d.glyphs.begin(), d.glyphs.begin() + 1);
  for (const auto& [glyphs, scale] : {std::pair{one, 1}, {d.glyphs, 1}, {d.glyphs, 3}}) {
    TempFolder dir;
    const Expected<DiffSheet> sheet = BuildDiffSheet(a, b, glyphs, static_cast<uint16_t>(scale));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    ASSERT_EQ(RenderDiffPng(dir.Path("d.png"), a, b, glyphs, static_cast<uint16_t>(scale)), "");
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<Rgb> pixels = ReadRgbPng(dir.Path("d.png"), width, height);
    EXPECT_EQ(width, sheet.value().width);
    EXPECT_EQ(height, sheet.value().height);
    EXPECT_TRUE(pixels == sheet.value().pixels) << glyphs.size() << " glyphs, scale " << scale;
  }
}

// The peak resident memory of a run of mojikit-font in `dir`, in bytes.
uint64_t PeakBytes(const TempFolder& dir, const std::vector<std::string>& args, int& exitCode) {
  std::vector<std::string> all = {MOJIKIT_FONT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(dir.path().c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return uint64_t(usage.ru_maxrss) * 1024;  // of the child and what it waited for
}

std::vector<uint8_t> FontOfSize(uint64_t bytes, uint8_t seed) {
  const FontHeader h = MakeHeader(64);
  std::vector<uint8_t> font(h.begin(), h.end());
  font.resize(bytes);
  for (size_t i = kHeaderBytes; i < font.size(); ++i) {
    font[i] = static_cast<uint8_t>(i * 131 / 7);
  }
  for (size_t glyph = 0; glyph < 100; ++glyph) font[kHeaderBytes + glyph * 512 * 37] ^= seed;
  return font;
}

// A 64 MB font: every job stays within the font's size and 16 MB, and those
// that read the glyphs as they go hold less than half the font.
TEST(FontToolMemory, NoJobHoldsALargeFontTwice) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers hold far more memory than the job";
  constexpr uint64_t kFontBytes = uint64_t{64} << 20;
  constexpr uint64_t kBound = kFontBytes + (uint64_t{16} << 20);
  TempFolder dir;
  dir.Write("A.F00", FontOfSize(kFontBytes, 0));
  dir.Write("B.F00", FontOfSize(kFontBytes, 0x10));
  const struct {
    std::vector<std::string> args;
    int exitCode;
    bool streams;
  } jobs[] = {
      {{"info", "A.F00"}, 0, false},
      {{"show", "A.F00", "1", "130000"}, 0, true},
      {{"render", "A.F00", "-o", "s.png"}, 0, true},
      {{"export", "A.F00", "-o", "a.bdf"}, 0, true},
      {{"export", "A.F00", "-o", "a.otb"}, 0, true},
      {{"export", "A.F00", "--format", "png", "-o", "png"}, 0, true},
      {{"export", "A.F00", "--format", "pbm", "-o", "pbm"}, 0, true},
      {{"diff", "A.F00", "B.F00"}, 1, true},
      {{"diff", "A.F00", "B.F00", "--png", "d.png", "--scale", "4"}, 1, true},
  };
  for (const auto& job : jobs) {
    int exitCode = -1;
    const uint64_t peak = PeakBytes(dir, job.args, exitCode);
    const std::string name = job.args[0] + " " + job.args.back();
    EXPECT_EQ(exitCode, job.exitCode) << name;
    EXPECT_LE(peak, kBound) << name;
    if (job.streams) {
      EXPECT_LT(peak, kFontBytes / 2) << name;
    }
  }
  int exitCode = -1;
  const uint64_t peak = PeakBytes(dir, {"export", "A.F00", "-o", "a.pcf"}, exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_LT(peak, kFontBytes / 2);
}

}  // namespace
}  // namespace mojikit::test
