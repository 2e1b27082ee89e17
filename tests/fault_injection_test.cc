// Every file-service call of a run fails in turn, with every error code the
// platform can hand back and with short transfers; each run must still end
// in order and leave alone every file it does not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/mojikit_main.h"
#include "core/console.h"
#include "platform/key_codes.h"
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"

namespace mojikit {
namespace {

using test::MakeFont;
using Files = std::map<std::string, std::vector<uint8_t>>;
using Kind = InjectedFault::Kind;

// The codes the real platform maps its errors onto (dos_error.cc, posix_platform.cc).
constexpr uint16_t kPlatformErrors[] = {kDosDiskFull,         kDosFileNotFound,  kDosPathNotFound,
                                        kDosTooManyOpenFiles, kDosAccessDenied,  kDosInvalidHandle,
                                        kDosNotEnoughMemory,  kDosGeneralFailure};

constexpr const char* kClosing = " Font transformation ended.\r\n";
constexpr const char* kBye = "Bye.\r\n";
constexpr const char* kTooSmall = "This font file is not at least 64 bytes in length\r\n";
constexpr const char* kNoGlyphs = "This font file has no characters to edit.\r\n";
constexpr std::string_view kStartRangePrefix = "The character number must be in the range 1 - ";
constexpr const char* kNoHoles = "This font file cannot be enLarged.  It has no holes.\r\n";
constexpr const char* kHasHoles =
    "This file has holes, so it cannot be Increased in box size.\r\n"
    "Please use /L to enLarge the file so that it has extra\r\n"
    "character boxes available to be filled.\r\n";

std::string Ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// The editor's keys, as /M bytes.
const std::string kIns = Ext(kScanIns), kDel = Ext(kScanDel), kRight = Ext(kScanRight),
                  kPgDn = Ext(kScanPgDn), kPgUp = Ext(kScanPgUp), kCtrlRight = Ext(kScanCtrlRight),
                  kCtrlHome = Ext(kScanCtrlHome), kF8 = Ext(kScanF8), kF9 = Ext(kScanF9),
                  kF10 = Ext(kScanF10), kAltL = Ext(kScanAltL), kAltK = Ext(kScanAltK),
                  kAltP = Ext(kScanAltP), kAlt1 = Ext(kScanAlt1);
const std::string kCtrlB(1, ControlCode('B')), kCtrlC(1, ControlCode('C'));

// Edits, steps, the second font, a recording saved to A, B loaded and
// played, a load of a missing C, and F10.
const std::string kEditorKeys = kIns + kRight + kIns + kPgDn + kCtrlRight + kF9 + kAlt1 + kAltL +
                                kDel + kPgDn + kAltL + kAltK + "A" + kAltK + kCtrlB + kAltP +
                                kAltK + kCtrlC + kPgUp + kCtrlHome + "1" + kF8 + kIns + kF10;

enum class Ending { Closing, Bye, GapReport, Refused };

struct FaultRun {
  const char* name;
  std::string args;
  Files files;
  std::set<std::string> written;  // files the run may create or change
  std::string keys;               // standard input under /M
  Ending ending;                  // of the run without a fault
  std::string refusal;            // the run's own error message, if it has one
  bool editor;
};

void PrintTo(const FaultRun& r, std::ostream* os) { *os << r.name << ": " << r.args; }

Files Fixture(Files extra) {
  Files files = {{"K16X16.F00", MakeFont(16, 5)},
                 {"OTHER.F00", MakeFont(16, 2)},
                 {"tanukiB", {23, 0, 81, 0, 0}}};
  for (auto& [name, bytes] : extra) files.insert_or_assign(name, std::move(bytes));
  return files;
}

const std::set<std::string> kOutput = {"K16X16.F0"};

std::vector<FaultRun> Runs() {
  const auto compact8 = MakeFont(8, kCompactLayoutGlyphs, 0);
  const auto holes16 = MakeFont(16, 5, 0);
  const auto large = MakeFont(16, 2100);  // more than one 64 KB chunk each way
  return {
      {"N", "K16X16.F00 /N", Fixture({{"K16X16.F00", large}}), kOutput, "", Ending::Closing, "",
       false},
      {"V", "K16X16.F00 /V /B", Fixture({}), kOutput, "", Ending::Closing, "", false},
      {"R0", "K16X16.F00 /R0 /F 3f37", Fixture({}), kOutput, "", Ending::Closing, "", false},
      {"L",
       "K8X8.F00 /LD",
       Fixture({{"K8X8.F00", compact8}}),
       {"K8X8.F0"},
       "",
       Ending::Closing,
       "",
       false},
      {"LRefused", "K16X16.F00 /L", Fixture({}), kOutput, "", Ending::Refused, kNoHoles, false},
      {"I", "K16X16.F00 /I 24 /GV 9", Fixture({}), kOutput, "", Ending::Closing, "", false},
      {"IRefused", "K16X16.F00 /I 24", Fixture({{"K16X16.F00", holes16}}), kOutput, "",
       Ending::Refused, kHasHoles, false},
      {"TOverlay", "K16X16.F00 /T3 /OOVL.F00", Fixture({{"OVL.F00", MakeFont(16, 3)}}), kOutput, "",
       Ending::Closing, "", false},
      {"TS", "K16X16.F00 /TS", Fixture({}), kOutput, "", Ending::Closing, "", false},
      {"GapReport", "K16X16.F00 /E /G?", Fixture({}), {}, "", Ending::GapReport, "", false},
      {"OverwriteYes", "K16X16.F00 /N /M", Fixture({{"K16X16.F0", {1, 2, 3}}}), kOutput, "xY",
       Ending::Closing, "", false},
      {"OverwriteNo",
       "K16X16.F00 /N /M",
       Fixture({{"K16X16.F0", {1, 2, 3}}}),
       {},
       "\x01n",
       Ending::Bye,
       "",
       false},
      {"Editor",
       "K16X16.F00 /E /OK16X16.SEC /GV 9 /M",
       Fixture({{"K16X16.SEC", MakeFont(16, 3)}}),
       {"K16X16.F00", "K16X16.F00~", "tanukiA"},
       kEditorKeys,
       Ending::Bye,
       "",
       true},
      // The last glyph as the start glyph: the editor looks for the font's end first.
      {"EditorStart",
       "K16X16.F00 /E /S 5 /M",
       Fixture({}),
       {"K16X16.F00", "K16X16.F00~"},
       kIns + kPgDn + kPgUp + kDel + kF10,
       Ending::Bye,
       "",
       true},
  };
}

struct Outcome {
  int code = -1;
  FakePlatform platform;
};

void RunOnce(const FaultRun& r, Outcome& o) {
  o.platform.files = r.files;
  o.platform.inputBytes.assign(r.keys.begin(), r.keys.end());
  o.code = RunMojikit(o.platform, r.args + "\r");
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsMacroFile(const std::string& name) { return name.rfind("tanuki", 0) == 0; }

// The fault makes the call fail with its error code (after some bytes or none).
bool FailsWithCode(const InjectedFault& f) {
  return f.kind == Kind::Error || f.kind == Kind::HalfThenError;
}

// What the editor says on standard error when it leaves with edits the font
// did not get: the header, and the glyphs by number.
bool IsUnwrittenReport(const std::string& text) {
  static const std::string kHeader = "The header edits were not written to the font file.\r\n";
  static const std::string kGlyphs = "These glyphs were not written to the font file:";
  std::string rest = text;
  if (rest.rfind(kHeader, 0) == 0) rest.erase(0, kHeader.size());
  if (rest.empty()) return !text.empty();
  if (rest.rfind(kGlyphs, 0) != 0 || !EndsWith(rest, "\r\n")) return false;
  const std::string numbers = rest.substr(kGlyphs.size(), rest.size() - kGlyphs.size() - 2);
  return !numbers.empty() && numbers.find_first_not_of(" 0123456789") == std::string::npos &&
         numbers[0] == ' ';
}

std::string Describe(const FaultRun& r, size_t call, const FileCall& c, const InjectedFault& f) {
  static const char* const kServices[] = {"Open", "Create", "Read",   "Write",
                                          "Seek", "Close",  "Delete", "Copy"};
  static const char* const kKinds[] = {"error", "half count", "no bytes", "half then error"};
  return std::string(r.name) + ": call " + std::to_string(call) + " (" +
         kServices[static_cast<int>(c.service)] + " " + c.name + ") " +
         kKinds[static_cast<int>(f.kind)] + (FailsWithCode(f) ? " " + std::to_string(f.error) : "");
}

std::string BackupFailure(const std::string& name, uint16_t error) {
  return "The backup copy " + name + " could not be made:\r\n" + DosErrorMessage(error) +
         "The font was left as it was.\r\n";
}

// The messages an error end may show under this fault.
std::set<std::string> AllowedErrors(const FaultRun& r, const FileCall& c, const InjectedFault& f) {
  if (c.service == FileService::Copy) return {BackupFailure(c.name, f.error)};
  std::set<std::string> allowed = {DosErrorMessage(kShortWriteCode)};
  if (!r.refusal.empty()) allowed.insert(r.refusal);
  if (FailsWithCode(f)) {
    allowed.insert(DosErrorMessage(f.error));
  } else if (c.service == FileService::Read) {
    // A header read short looks like a short file; a glyph read that
    // delivers nothing looks like a font without glyphs.
    allowed.insert(kTooSmall);
    allowed.insert(std::string("2nd file:  ") + kTooSmall);
    if (r.editor) allowed.insert(kNoGlyphs);
  }
  return allowed;
}

void CheckCleanRun(const FaultRun& r, const Outcome& o) {
  const std::string& out = o.platform.normalText;
  switch (r.ending) {
    case Ending::Closing:
      EXPECT_EQ(o.code, 0);
      EXPECT_TRUE(EndsWith(out, kClosing)) << out;
      break;
    case Ending::Bye:
      EXPECT_EQ(o.code, 0);
      EXPECT_TRUE(EndsWith(out, kBye)) << out;
      break;
    case Ending::GapReport:
      EXPECT_EQ(o.code, 0);
      EXPECT_NE(out.find("The current GH"), std::string::npos) << out;
      break;
    case Ending::Refused:
      EXPECT_EQ(o.code, 1);
      EXPECT_EQ(o.platform.errorText, r.refusal);
      break;
  }
  if (r.ending != Ending::Refused) {
    EXPECT_EQ(o.platform.errorText, "");
  }
}

// The output name: the input name, the first word of the arguments, less its
// last character.
std::string OutputOf(const FaultRun& r) {
  const std::string input = r.args.substr(0, r.args.find(' '));
  return input.substr(0, input.size() - 1);
}

// Files the run does not write are as they were, and no other file appeared.
// Whether the output exists is decided without opening it, so no fault
// makes an existing output count as absent.
void CheckUntouched(const FaultRun& r, const Outcome& o, const std::string& what) {
  const std::set<std::string>& written = r.written;
  for (const auto& [name, bytes] : r.files) {
    if (written.count(name)) continue;
    const auto now = o.platform.files.find(name);
    EXPECT_TRUE(now != o.platform.files.end() && now->second == bytes) << what << ": " << name;
  }
  for (const auto& [name, bytes] : o.platform.files) {
    EXPECT_TRUE(r.files.count(name) || written.count(name)) << what << ": new file " << name;
  }
}

// A macro-file call that fails shows "Disk error " and the code's letter:
// one such message more than the run without the fault, unless the call
// failed there too (an open of a missing file).
void CheckMacroFileFault(const FaultRun& r, const Outcome& clean, const Outcome& o,
                         const FileCall& c, const InjectedFault& f, const std::string& what) {
  // A close fails the command only for the file it wrote.
  const bool failsCommand = c.service == FileService::Close
                                ? r.written.count(c.name) > 0
                                : c.service != FileService::Delete &&
                                      (FailsWithCode(f) || c.service == FileService::Write);
  if (!IsMacroFile(c.name) || !failsCommand) return;
  const char letter = static_cast<char>((FailsWithCode(f) ? f.error : kShortWriteCode) + 64);
  const bool failedAnyway = c.service == FileService::Open && !r.files.count(c.name);
  const std::string& text = o.platform.normalText;
  EXPECT_NE(text.find(std::string("Disk error ") + letter), std::string::npos) << what;
  EXPECT_EQ(Count(text, "Disk error "),
            Count(clean.platform.normalText, "Disk error ") + (failedAnyway ? 0 : 1))
      << what;
  EXPECT_GT(o.platform.beeps, clean.platform.beeps - (failedAnyway ? 1 : 0)) << what;
}

// Outside the editor every failed open, create, read and write ends the run
// with an error, and so does every short write and the failed close of a
// written output; not so a short read (the end of the file), the close of a
// file only read, or the delete of a refused output.
bool MustFail(const FaultRun& r, size_t call, size_t editorFrom, const FileCall& c,
              const InjectedFault& f) {
  if (c.service == FileService::Copy) return true;  // the backup before the first write
  if (r.editor && call >= editorFrom) return false;
  switch (c.service) {
    case FileService::Open:
      return true;
    case FileService::Create:
      return true;
    case FileService::Read:
      return FailsWithCode(f);
    case FileService::Write:
      return true;
    case FileService::Close:
      return c.name == OutputOf(r) && r.ending == Ending::Closing;
    default:
      return false;
  }
}

// `editorFrom`: the first call the editor makes (the calls before it open and
// check the fonts).
void CheckFaultRun(const FaultRun& r, const Outcome& clean, const Outcome& o, size_t call,
                   size_t editorFrom, const FileCall& c, const InjectedFault& f) {
  const std::string what = Describe(r, call, c, f);
  const std::string& err = o.platform.errorText;
  ASSERT_TRUE(o.code == 0 || o.code == 1) << what << ": exit " << o.code;
  const bool inEditor = r.editor && call >= editorFrom;
  if (o.code == 0) {
    EXPECT_EQ(err, "") << what;
  } else if (!inEditor) {
    EXPECT_EQ(AllowedErrors(r, c, f).count(err), 1u) << what << ": " << err;
  }
  if (MustFail(r, call, editorFrom, c, f)) {
    EXPECT_EQ(o.code, 1) << what;
  }
  // A write error is told as what it is, never as a full disk.
  if (!inEditor && o.code == 1 && c.service == FileService::Write && r.refusal.empty()) {
    EXPECT_EQ(err, DosErrorMessage(FailsWithCode(f) ? f.error : kShortWriteCode)) << what;
  }
  CheckUntouched(r, o, what);
  if (c.service == FileService::Copy) {
    // Without its backup the font is not written at all.
    const std::string font = c.name.substr(0, c.name.size() - 1);
    EXPECT_EQ(o.platform.files.at(font), r.files.at(font)) << what;
    EXPECT_EQ(o.platform.files.count(c.name), 0u) << what;
    return;
  }
  // A probe for the font's end that reads nothing finds the font shorter.
  const bool shorter = err == kNoGlyphs || err.starts_with(kStartRangePrefix);
  if (!inEditor || (o.code == 1 && shorter && !FailsWithCode(f))) return;
  // Once the editor runs, no file fault stops it: F10 still leaves it. It
  // ends with an error only when the font did not get every edit, and says
  // which (the font's failed close by its error).
  const std::string font = r.args.substr(0, r.args.find(' '));
  if (c.name == font && c.service == FileService::Close) {
    EXPECT_EQ(o.code, 1) << what;
    EXPECT_EQ(err, DosErrorMessage(f.error)) << what;
  } else if (o.code == 1) {
    const bool fontWrite =
        c.name == font && (c.service == FileService::Seek || c.service == FileService::Write);
    EXPECT_TRUE(fontWrite && IsUnwrittenReport(err)) << what << ": " << err;
  } else {
    EXPECT_TRUE(EndsWith(o.platform.normalText, kBye)) << what;
  }
  // An orderly end leaves the font as the run without the fault did, unless
  // the message line said that a glyph could not be read (it shows paper).
  const bool endOfFile = c.service == FileService::Read && !FailsWithCode(f);
  if (o.code == 0 && !endOfFile &&
      Count(o.platform.normalText, "Disk error ") <=
          Count(clean.platform.normalText, "Disk error ")) {
    EXPECT_EQ(o.platform.files.at(font), clean.platform.files.at(font)) << what;
  }
  CheckMacroFileFault(r, clean, o, c, f, what);
}

std::vector<InjectedFault> FaultsFor(size_t call, FileService service) {
  std::vector<InjectedFault> faults;
  for (const uint16_t e : kPlatformErrors) faults.push_back({call, Kind::Error, e});
  if (service == FileService::Read || service == FileService::Write) {
    faults.push_back({call, Kind::HalfCount, 0});
    faults.push_back({call, Kind::NoBytes, 0});
    // A bad sector, or a disk that fills, part way through the transfer.
    faults.push_back({call, Kind::HalfThenError, kDosGeneralFailure});
    faults.push_back({call, Kind::HalfThenError, kDosDiskFull});
  }
  return faults;
}

class FaultInjection : public ::testing::TestWithParam<FaultRun> {};

TEST_P(FaultInjection, EveryCallFailsInTurn) {
  const FaultRun& r = GetParam();
  Outcome clean;
  RunOnce(r, clean);
  CheckCleanRun(r, clean);
  CheckUntouched(r, clean, std::string(r.name) + " without a fault");
  const std::vector<FileCall> calls = clean.platform.fileCalls;
  ASSERT_FALSE(calls.empty());
  const auto firstSeek = std::find_if(
      calls.begin(), calls.end(), [](const FileCall& c) { return c.service == FileService::Seek; });
  const size_t editorFrom = static_cast<size_t>(firstSeek - calls.begin()) + 1;
  size_t cases = 0;
  for (size_t call = 1; call <= calls.size(); ++call) {
    for (const InjectedFault& f : FaultsFor(call, calls[call - 1].service)) {
      Outcome o;
      o.platform.fault = f;
      RunOnce(r, o);
      CheckFaultRun(r, clean, o, call, editorFrom, calls[call - 1], f);
      ++cases;
      if (HasFatalFailure()) return;
    }
  }
  RecordProperty("calls", static_cast<int>(calls.size()));
  RecordProperty("cases", static_cast<int>(cases));
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultInjection, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mojikit
