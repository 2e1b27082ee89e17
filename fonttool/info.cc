/*
 * Reads the header and the size of a font file and prints them as labelled lines. ReadFontHead
 * opens the file and has ReadHead fetch the header and settle the size; DescribeFont then turns
 * the result into text with the small helpers above it. A font the tool refuses is still
 * described, with the reason in the last line. Files shorter than the header are turned away while
 * reading, and the later arithmetic relies on that.
 */
#include "fonttool/info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "font/layout_table.h"

namespace mojikit {
namespace {

// Stored as plain ASCII between the two-byte codes of the name, so a reader has to look for them
// before it takes a code.
constexpr std::string_view kMarks[] = {"K.Tanuki", "Kumo"};

// The mark that starts at `offset`, if one does and fits in the name area.
std::string_view MarkAt(const FontHeader& header, size_t offset) {
  for (std::string_view mark : kMarks) {
    // The length is tested first, so that the comparison does not run past the name area.
    if (offset + mark.size() <= kNameAreaBytes &&
        std::memcmp(header.data() + offset, mark.data(), mark.size()) == 0) {
      return mark;
    }
  }
  return {};
}

std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Pads the label to ten columns. A longer label would be cut by the resize; the longest in use has
// seven letters.
std::string Line(std::string_view label, const std::string& text) {
  std::string line(label);
  line.resize(10, ' ');
  return line + text + "\n";
}

// A gap of exactly kMaxGap gets no remark.
std::string GapText(uint16_t gap) {
  return std::to_string(gap) + (gap > kMaxGap ? " (above 250)" : "");
}

std::string LayoutText(const FontHeader& header) {
  const bool full = IsFullLayout(header);
  return std::string(full ? "full" : "compact") + " (layout byte " +
         std::to_string(header[kLayoutOffset]) + "), " + std::to_string(LayoutGlyphs(full)) +
         " glyphs";
}

// Needs fileBytes to be at least the header size, which ReadHead ensures; a smaller value would
// wrap. A file of 1010 bytes with 72 a glyph has 946 after the header: 13 whole glyphs and 10
// bytes over.
std::string GlyphsText(const FontHead& font) {
  const uint32_t size = HeaderWord(font.header, kBytesPerGlyphOffset);
  // A damaged header can hold 0 here, and the divisions below would fail on it.
  if (size == 0) return "cannot be counted: the bytes per glyph are 0";
  const uint64_t glyphBytes = font.fileBytes - kHeaderBytes;
  std::string text = std::to_string(glyphBytes / size) + " whole glyphs, ";
  if (glyphBytes % size == 0) return text + "no partial glyph at the end";
  return text + "then a partial glyph of " + std::to_string(glyphBytes % size) + " bytes";
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Takes its reason from errno, so it has to be called before another system call can change that.
std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + Quoted(path) + ": " + std::strerror(errno);
}

// Reads into `into` from `fd` (at `offset`, or from where it stands when
// negative) until it is full or the file ends: the bytes read, -1 on an error.
ssize_t ReadFully(int fd, uint8_t* into, size_t bytes, off_t offset) {
  size_t got = 0;
  // A pipe may hand over fewer bytes than asked for, so one read is not enough.
  while (got < bytes) {
    const ssize_t n = offset < 0 ? read(fd, into + got, bytes - got)
                                 : pread(fd, into + got, bytes - got, offset + off_t(got));
    // A signal came before any byte was read: the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Settles the size in one of three ways: a short file by the bytes read, a regular file by its
// status, anything else by reading on to the end.
Expected<FontHead> ReadHead(int fd, const std::string& path) {
  using Result = Expected<FontHead>;
  struct stat st {};
  if (fstat(fd, &st) != 0) return Result::Failure(SystemError("cannot read", path));
  // Opening a folder for reading succeeds, so it has to be caught here.
  if (S_ISDIR(st.st_mode)) return Result::Failure(Quoted(path) + " is a folder, not a file");
  FontHead font;
  const bool regular = S_ISREG(st.st_mode);
  // A pipe has no offsets to read at, hence -1, which reads from where it stands.
  const ssize_t got = ReadFully(fd, font.header.data(), kHeaderBytes, regular ? 0 : -1);
  if (got < 0) return Result::Failure(SystemError("cannot read", path));
  font.fileBytes = static_cast<uint64_t>(got);
  if (regular && got == ssize_t{kHeaderBytes}) {
    font.fileBytes = static_cast<uint64_t>(st.st_size);
  } else if (got == ssize_t{kHeaderBytes}) {
    // The same 16 KiB are filled again and again: the bytes are counted, not kept.
    uint8_t rest[1 << 14];
    for (ssize_t n; (n = ReadFully(fd, rest, sizeof rest, -1)) != 0;) {
      if (n < 0) return Result::Failure(SystemError("cannot read", path));
      font.fileBytes += static_cast<uint64_t>(n);
      // A device such as /dev/zero never ends: a pipe is counted only as far
      // as a font read whole can go.
      if (font.fileBytes > kMaxWholeFontBytes) {
        return Result::Failure(Quoted(path) + " goes on past the " +
                               std::to_string(kMaxWholeFontBytes) +
                               " bytes a font that is no regular file can have: refused");
      }
    }
  }
  // Catches short regular files and short pipes alike. For both, fileBytes is still the number of
  // bytes that came.
  if (font.fileBytes < kHeaderBytes) {
    return Result::Failure(Quoted(path) + " is not a font: " + std::to_string(font.fileBytes) +
                           " bytes, less than the 64-byte header");
  }
  return font;
}

}  // namespace

// Steps two bytes for a code and the whole length for a mark. Both marks have an even length, so
// the steps stay on even offsets, and a mark at an odd offset is not seen as one here.
std::string DecodeName(const FontHeader& header, const JisUnicode& jis) {
  std::string name;
  for (size_t offset = 0; offset + 2 <= kNameAreaBytes;) {
    // Has to come before the code is read: the letters "Ku" would otherwise pass for the code
    // 4B75.
    if (const std::string_view mark = MarkAt(header, offset); !mark.empty()) {
      name += "[" + std::string(mark) + "]";
      offset += mark.size();
      continue;
    }
    const uint16_t code = HeaderWord(header, offset);
    // The zero word ends the name, so a mark behind it does not show up here, though DescribeMarks
    // lists it.
    if (code == 0) break;
    const char32_t c = jis.ToUnicode(code);
    name += c != 0 ? Utf8(c) : "<" + Hex4(code) + ">";
    offset += 2;
  }
  return name;
}

// Tries each byte offset, odd ones and those after the zero word included, unlike DecodeName.
std::string DescribeMarks(const FontHeader& header) {
  std::string text;
  for (size_t offset = 0; offset < kNameAreaBytes; ++offset) {
    const std::string_view mark = MarkAt(header, offset);
    if (mark.empty()) continue;
    if (!text.empty()) text += ", ";
    text += std::string(mark) + " at byte " + std::to_string(offset);
    // The loop adds the last byte itself: after an eight-byte mark at 18 the search goes on at 26.
    offset += mark.size() - 1;
  }
  return text.empty() ? "none" : text;
}

Expected<FontHead> ReadFontHead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Expected<FontHead>::Failure(SystemError("cannot open", path));
  // An error is already text by the time the file is closed, so close cannot spoil its errno.
  Expected<FontHead> head = ReadHead(fd, path);
  close(fd);
  return head;
}

std::string DescribeFont(const std::string& path, const FontHead& font, const JisUnicode& jis) {
  const FontHeader& h = font.header;
  const std::string name = DecodeName(h, jis);
  // Asked of the header alone; a partial glyph at the end shows in the glyphs line instead.
  const std::optional<std::string> refusal = RefusalReason(h);
  std::string text = Line("file", path + ", " + std::to_string(font.fileBytes) + " bytes");
  text += Line("name", name.empty() ? "(empty)" : name);
  text += Line("marks", DescribeMarks(h));
  text += Line("box", std::to_string(HeaderWord(h, kWidthOffset)) + " x " +
                          std::to_string(HeaderWord(h, kHeightOffset)) + " dots, " +
                          std::to_string(HeaderWord(h, kBytesPerGlyphOffset)) + " bytes per glyph");
  text += Line("layout", LayoutText(h));
  text += Line("gaps", "horizontal " + GapText(HeaderWord(h, kGapHorizontalOffset)) +
                           ", vertical " + GapText(HeaderWord(h, kGapVerticalOffset)));
  text += Line("glyphs", GlyphsText(font));
  text += Line("mojikit", refusal ? "refuses this font: " + *refusal : "takes this font");
  return text;
}

// The font is read before the JIS table, so a wrong path is reported first.
Outcome RunInfo(const Invocation& call, std::ostream& out) {
  const Expected<FontHead> font = ReadFontHead(call.operands[0]);
  if (!font.ok()) return Outcome::Failed(font.error());
  const Expected<JisUnicode> jis = JisUnicode::Load();
  if (!jis.ok()) return Outcome::Failed(jis.error());
  out << DescribeFont(call.operands[0], font.value(), jis.value());
  return Outcome::Done();
}

}  // namespace mojikit
