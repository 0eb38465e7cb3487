/*
 * Fonts here are a requested name, a point size and a bold flag; every face resolves to the one
 * bundled family. Metrics are fixed fractions of an em, multiplied by the point size. A name only
 * chooses between the regular and bold faces, by the words it contains.
 */
#include "gfx/Font.h"

#include <cstdio>

namespace gfx {

namespace {

// The phone system font's vertical metrics, in em.
constexpr double kAscender = 0.952;
// At 14 points these give an ascender of 13.328 and a descender of -3.374.
constexpr double kDescender = -0.241;
constexpr double kCapHeight = 0.705;
constexpr double kXHeight = 0.528;

// A case-sensitive substring test, so "Arial-BoldMT" counts as bold through "Bold".
bool nameSaysBold(std::string_view name) {
  for (std::string_view mark : {"Bold", "bold", "Heavy", "Black", "Semibold"}) {
    if (name.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

Font Font::systemFont(double pointSize) { return Font("", pointSize, false); }
Font Font::boldSystemFont(double pointSize) { return Font("", pointSize, true); }

Font Font::named(std::string_view name, double pointSize) {
  // One family is installed; a name picks only between its regular and bold faces.
  return Font(std::string(name), pointSize, nameSaysBold(name));
}

const std::string& Font::familyName() const {
  // Built once, and the same for every font, whatever its name.
  static const std::string family(kSystemFamily);
  return family;
}

Font Font::withSize(double pointSize) const { return Font(name_, pointSize, bold_); }

double Font::ascender() const { return kAscender * size_; }
double Font::descender() const { return kDescender * size_; }
double Font::capHeight() const { return kCapHeight * size_; }
double Font::xHeight() const { return kXHeight * size_; }

// Writes "system 14", "system-bold 14", or the requested name and size; a named font shows no bold
// mark.
std::string toString(const Font& f) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s%s %g", f.fontName().empty() ? "system" : f.fontName().c_str(),
                f.fontName().empty() && f.isBold() ? "-bold" : "", f.pointSize());
  return buf;
}

}  // namespace gfx
