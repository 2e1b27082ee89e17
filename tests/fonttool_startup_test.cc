// mojikit-font loads FreeType, libpng, zlib and the WOFF2 encoder only for the jobs that call
// them, and then they work: what the dynamic loader reports (LD_DEBUG=libs)
// for each job.
#include <gtest/gtest.h>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {
namespace {

constexpr const char* kEnv = "/usr/bin/env";

// The libraries of the four that the run loaded.
std::string LoadedLibraries(const std::string& loaderReport) {
  std::string loaded;
  for (const char* library : {"libfreetype", "libpng", "libz.", "libwoff2enc"}) {
    if (loaderReport.find(std::string("find library=") + library) == std::string::npos) continue;
    loaded += loaded.empty() ? "" : " ";
    loaded += library;
  }
  return loaded;
}

TEST(FontToolStartup, LibrariesAreLoadedByTheJobsThatNeedThem) {
  SKIP_UNLESS_INSTALLED(kShinonome16, "xfonts-shinonome");
  TempFolder dir;
  dir.Write("F.F00", FontBytes(MakeFontImage(16, true, 100)));
  const struct {
    std::vector<std::string> args;
    std::string loaded;
  } jobs[] = {
      {{"--version"}, ""},
      {{"info", "F.F00"}, ""},
      {{"show", "F.F00", "1"}, ""},
      {{"export", "F.F00", "-o", "f.bdf"}, ""},
      {{"export", "F.F00", "-o", "f.pcf"}, ""},
      {{"export", "F.F00", "-o", "f.otb"}, ""},
      {{"export", "F.F00", "-o", "f.ttf"}, ""},
      {{"export", "F.F00", "-o", "f.woff2"}, "libwoff2enc"},
      {{"render", "F.F00", "-o", "s.png"}, "libpng libz."},
      {{"import", kShinonome16, "-o", "I.F00"}, "libfreetype libpng libz."},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.args[0] + " " + job.args.back());
    std::vector<std::string> args = {"LD_DEBUG=libs", MOJIKIT_FONT_BINARY};
    args.insert(args.end(), job.args.begin(), job.args.end());
    const Outcome run = RunProgram(dir, kEnv, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LoadedLibraries(run.err), job.loaded);
    // The maths library only with those four, which need it; the sanitizers'
    // runtime loads it for every job.
    if (!kSanitized) {
      EXPECT_EQ(run.err.find("find library=libm.") != std::string::npos, !job.loaded.empty());
    }
  }
}

}  // namespace
}  // namespace mojikit::test
