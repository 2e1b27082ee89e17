#include "fonttool/sfnt_vertical.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fonttool/sfnt_tables.h"
#include "fonttool/vertical_forms.h"

namespace mojikit {
namespace {

enum class Change { None, Turned, Moved };

constexpr char32_t kFirstAscii = 0x21;
constexpr char32_t kLastAscii = 0x7E;
constexpr char32_t kFullWidthOffset = 0xFEE0;

bool In(std::span<const CodeRange> ranges, char32_t c) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

Change ChangeOf(char32_t c) {
  if (In(TurnedInVertical(), c)) return Change::Turned;
  if (In(MovedInVertical(), c)) return Change::Moved;
  return Change::None;
}

// The character a presentation form stands for, as the font has it: the
// full-width form of an ASCII one.
char32_t FontBase(const PresentationForm& p) {
  return p.base >= kFirstAscii && p.base <= kLastAscii ? p.base + kFullWidthOffset : p.base;
}

bool Dot(const uint8_t* ink, int width, int x, int y) {
  return ink[y * (width / 8) + x / 8] & (0x80 >> (x % 8));
}

void SetDot(uint8_t* ink, int width, int x, int y) {
  ink[y * (width / 8) + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

// A quarter turn clockwise: the left edge becomes the top.
void Turn(const uint8_t* from, uint8_t* to, int width) {
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      if (Dot(from, width, y, width - 1 - x)) SetDot(to, width, x, y);
    }
  }
}

// Ink left of the middle goes as far right as it stood from the left edge,
// ink below the middle as far up as it stood from the bottom; ink already to
// the right or at the top stays.
void Move(const uint8_t* from, uint8_t* to, int width) {
  int left = width, right = -1, top = width, bottom = -1;
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!Dot(from, width, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return;
  const int dx = std::max(0, (width - 1 - right) - left);
  const int dy = std::max(0, top - (width - 1 - bottom));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (Dot(from, width, x, y)) SetDot(to, width, x + dx, y - dy);
    }
  }
}

struct Wanted {
  uint32_t base;
  Change change;
  bool substituted;
};

// The glyphs to make: each changed character's, then those that only a
// presentation form asks for (turned, as the forms of dashes and dots are).
std::vector<Wanted> WantedForms(const std::vector<char32_t>& chars) {
  std::vector<Wanted> wanted;
  for (uint32_t id = 1; id < chars.size(); ++id) {
    if (const Change c = ChangeOf(chars[id]); c != Change::None) wanted.push_back({id, c, true});
  }
  for (const PresentationForm& p : VerticalPresentationForms()) {
    const auto at = std::lower_bound(chars.begin() + 1, chars.end(), FontBase(p));
    if (at == chars.end() || *at != FontBase(p)) continue;
    const uint32_t id = static_cast<uint32_t>(at - chars.begin());
    const bool known =
        std::any_of(wanted.begin(), wanted.end(), [id](const Wanted& w) { return w.base == id; });
    if (!known) wanted.push_back({id, Change::Turned, false});
  }
  return wanted;
}

}  // namespace

std::vector<VerticalForm> AddVerticalForms(std::vector<StrikeImages>& strikes,
                                           const std::vector<char32_t>& chars) {
  std::vector<VerticalForm> forms;
  for (const Wanted& w : WantedForms(chars)) {
    bool differs = false;
    std::vector<std::vector<uint8_t>> made;
    for (const StrikeImages& s : strikes) {
      std::vector<uint8_t> image(s.BytesPerGlyph(), 0);
      const uint8_t* base = s.Glyph(w.base);
      (w.change == Change::Moved ? Move : Turn)(base, image.data(), s.width);
      differs = differs || !std::equal(image.begin(), image.end(), base);
      made.push_back(std::move(image));
    }
    if (!differs) continue;
    const uint32_t id = strikes.front().Glyphs();
    for (size_t i = 0; i < strikes.size(); ++i) {
      strikes[i].ink.insert(strikes[i].ink.end(), made[i].begin(), made[i].end());
    }
    forms.push_back({w.base, id, w.substituted});
  }
  return forms;
}

uint32_t PresentationGlyph(char32_t form, const std::vector<char32_t>& chars,
                           const std::vector<VerticalForm>& forms) {
  for (const PresentationForm& p : VerticalPresentationForms()) {
    if (p.form != form) continue;
    const auto at = std::lower_bound(chars.begin() + 1, chars.end(), FontBase(p));
    if (at == chars.end() || *at != FontBase(p)) return 0;
    const uint32_t id = static_cast<uint32_t>(at - chars.begin());
    for (const VerticalForm& f : forms) {
      if (f.base == id) return f.glyph;
    }
    return id;  // a form that comes out as its glyph
  }
  return 0;
}

std::vector<uint8_t> VerticalGsub(const std::vector<VerticalForm>& forms) {
  std::vector<VerticalForm> substituted;
  for (const VerticalForm& f : forms) {
    if (f.substituted) substituted.push_back(f);
  }
  if (substituted.empty()) return {};
  std::sort(substituted.begin(), substituted.end(),
            [](const VerticalForm& a, const VerticalForm& b) { return a.base < b.base; });
  constexpr std::array<std::string_view, 3> kScripts = {"DFLT", "hani", "kana"};
  constexpr std::array<std::string_view, 2> kFeatures = {"vert", "vrt2"};
  constexpr uint16_t kHeaderBytes = 10;
  constexpr uint16_t kScriptBytes = 4 + 6 + 2 * kFeatures.size();  // with its default LangSys
  const uint16_t scriptList = kHeaderBytes;
  const uint16_t scriptListBytes = 2 + 6 * kScripts.size() + kScriptBytes * kScripts.size();
  const uint16_t featureList = scriptList + scriptListBytes;
  const uint16_t featureListBytes = 2 + 6 * kFeatures.size() + 6 * kFeatures.size();
  const uint16_t lookupList = featureList + featureListBytes;
  const uint16_t count = static_cast<uint16_t>(substituted.size());

  SfntBytes t;
  t.U16(1).U16(0).U16(scriptList).U16(featureList).U16(lookupList);
  t.U16(kScripts.size());
  for (size_t i = 0; i < kScripts.size(); ++i) {
    t.Tag(kScripts[i]).U16(2 + 6 * kScripts.size() + kScriptBytes * i);
  }
  for (size_t i = 0; i < kScripts.size(); ++i) {
    t.U16(4).U16(0);                             // the default LangSys just after, no others
    t.U16(0).U16(0xFFFF).U16(kFeatures.size());  // no required feature
    for (size_t f = 0; f < kFeatures.size(); ++f) t.U16(f);
  }
  t.U16(kFeatures.size());
  for (size_t f = 0; f < kFeatures.size(); ++f) {
    t.Tag(kFeatures[f]).U16(2 + 6 * kFeatures.size() + 6 * f);
  }
  for (size_t f = 0; f < kFeatures.size(); ++f) t.U16(0).U16(1).U16(0);  // both: lookup 0
  t.U16(1).U16(4);                                                       // one lookup, just after
  t.U16(1).U16(0).U16(1).U16(8);           // single substitution, one subtable just after
  t.U16(2).U16(6 + 2 * count).U16(count);  // format 2: a glyph for each covered one
  for (const VerticalForm& f : substituted) t.U16(f.glyph);
  t.U16(1).U16(count);  // coverage format 1: the glyphs in order
  for (const VerticalForm& f : substituted) t.U16(f.base);
  return t.Take();
}

}  // namespace mojikit
