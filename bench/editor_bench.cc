// Plays a macro that changes every glyph and steps on (Ctrl-W, PgDn, repeated
// under Scroll Lock) over a whole font, in process and headless, and prints
// its time as a ratio to /N over the same font in the same run. Both run on a
// copy of the font in a tmpfs folder: on a disk file system a write right
// after the last output was unlinked can take twice as long, so the reference
// would move from run to run.
//   editor_bench FONT [REPEATS]
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/mojikit_main.h"
#include "platform/posix/posix_platform.h"

namespace {

using mojikit::PosixPlatform;
using mojikit::PosixStreams;

constexpr char kNoTerminal[] = "/nonexistent/tty";

// Runs the tool once in process with `keys` on standard input; seconds taken.
double RunOnce(const std::string& tail, const std::string& keys, bool scrollLock) {
  char path[] = "/tmp/editor-bench-keys-XXXXXX";
  const int in = mkstemp(path);
  if (in < 0 || write(in, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::perror("key stream");
    std::exit(1);
  }
  lseek(in, 0, SEEK_SET);
  unlink(path);
  const int out = open("/dev/null", O_WRONLY);
  PosixPlatform platform(PosixStreams{in, out, 2, kNoTerminal});
  if (scrollLock) platform.SetShiftState(mojikit::kScrollLock);
  const auto start = std::chrono::steady_clock::now();
  const int code = mojikit::RunMojikit(platform, tail + "\r");
  const auto end = std::chrono::steady_clock::now();
  close(in);
  close(out);
  if (code != 0) {
    std::fprintf(stderr, "run failed (%d): %s\n", code, tail.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(end - start).count();
}

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each edit run starts from the font as it was: the macro changes every glyph.
void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

bool OnTmpfs(const std::string& folder) {
  struct statfs fs;
  return statfs(folder.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

// A fresh folder on tmpfs to run in, or empty when there is none.
std::string TmpfsFolder() {
  for (const char* base : {"/dev/shm", "/run/user", "/tmp"}) {
    if (!OnTmpfs(base)) continue;
    std::string folder = std::string(base) + "/editor-bench-XXXXXX";
    if (mkdtemp(folder.data()) != nullptr) return folder;
  }
  return {};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: editor_bench FONT [REPEATS]\n");
    return 2;
  }
  const std::string given = argv[1];
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string original = ReadAll(given);
  if (original.size() < 64) {
    std::fprintf(stderr, "%s is no font\n", given.c_str());
    return 1;
  }
  // mojikit reads a leading / as an option: the copy is named in the folder.
  std::string folder = TmpfsFolder();
  const std::string home = std::filesystem::current_path().string();
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    std::filesystem::remove(folder);
    folder.clear();
  }
  if (!folder.empty()) {
    std::printf("files on tmpfs (%s): the /N reference does not move with unlinks\n",
                folder.c_str());
  } else {
    std::printf("no tmpfs to run on: the /N reference may move with unlinks\n");
  }
  const std::string font =
      folder.empty() ? given : std::filesystem::path(given).filename().string();
  const std::string output = font.substr(0, font.size() - 1);
  // Alt-L, Ctrl-W, PgDn, Alt-L records the macro; Alt-P plays it until the
  // step past the last glyph switches Scroll Lock off; F10 leaves.
  const std::string macro = std::string("\0\x26\x17\0\x51\0\x26\0\x19\0\x44", 11);
  std::vector<double> negate, edit;
  for (int i = 0; i < repeats; ++i) {
    unlink(output.c_str());
    WriteAll(font, original);
    negate.push_back(RunOnce(font + " /N", "", false));
    edit.push_back(RunOnce(font + " /E /M", macro, true));
  }
  // The macro must have reached every glyph for the figure to mean anything.
  const std::string edited = ReadAll(font);
  size_t changed = 0;
  const size_t glyphBytes = (static_cast<uint8_t>(original[0x2C]) | original[0x2D] << 8);
  for (size_t at = 64; glyphBytes > 0 && at + glyphBytes <= original.size(); at += glyphBytes) {
    changed += original.compare(at, glyphBytes, edited, at, glyphBytes) != 0;
  }
  unlink(output.c_str());
  if (!folder.empty()) {
    // The editor's backup is there too.
    if (chdir(home.c_str()) != 0) std::perror(home.c_str());
    std::filesystem::remove_all(folder);
  } else {
    WriteAll(font, original);
  }
  std::printf("glyphs changed by the macro: %zu\n", changed);
  const double n = Median(negate), e = Median(edit);
  std::printf("/N pass           %9.2f ms\n", n * 1000);
  std::printf("macro over font   %9.2f ms   ratio %.1f (target: within 40)\n", e * 1000, e / n);
  return 0;
}
