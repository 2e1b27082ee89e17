/*
 * Makes the bitmap-only font by handing a single FontImage to BuildSfnt with outlines turned off,
 * then copies the bytes and counts into an OtbFont.
 */
#include "fonttool/export_otb.h"

#include <cctype>

namespace mojikit {

OtbFont MakeOtb(const FontImage& font, const JisUnicode& jis, const std::string& family) {
  SfntSettings settings;
  settings.outlines = false;
  for (const char c : family) {
    // The cast keeps isalnum defined for bytes above 0x7F. "My Font" becomes "My_Font".
    settings.names.family += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  if (settings.names.family.empty()) settings.names.family = "MojiKit";
  if (Expected<std::vector<WindowsCode>> windows = LoadWindowsCodes(jis); windows.ok()) {
    settings.windowsCodes = std::move(windows).value();
  }
  const SfntBuild build = BuildSfnt({&font}, jis, settings);
  OtbFont otb;
  otb.bytes = build.file.Bytes();
  otb.glyphs = build.counts.glyphs;
  otb.leftOut = build.counts.leftOut;
  otb.paperCells = build.counts.paperCells;
  otb.verticalForms = build.counts.verticalForms;
  return otb;
}

}  // namespace mojikit
