#pragma once
#include <string>
#include <string_view>

namespace gfx {

// A font of a point size. Every face is drawn with the one bundled CJK family; metrics are
// the phone system font's, so layouts computed here match the ones the app was designed on.
class Font {
 public:
  // The family every face resolves to.
  static constexpr std::string_view kSystemFamily = "Noto Sans CJK SC";

  static Font systemFont(double pointSize);
  static Font boldSystemFont(double pointSize);
  // A font by its PostScript or family name; names this system does not know give the
  // system font of that size (bold when the name says so).
  static Font named(std::string_view name, double pointSize);

  Font() : Font(systemFont(12)) {}

  // The name asked for ("" for the system fonts).
  const std::string& fontName() const { return name_; }
  const std::string& familyName() const;
  double pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  Font withSize(double pointSize) const;

  // Ascender above the baseline, descender below it as a negative number, like the phone.
  double ascender() const;
  double descender() const;
  double lineHeight() const { return ascender() - descender(); }
  double leading() const { return 0; }
  double capHeight() const;
  double xHeight() const;

  bool operator==(const Font&) const = default;

 private:
  Font(std::string name, double size, bool bold) : name_(std::move(name)), size_(size), bold_(bold) {}
  std::string name_;
  double size_ = 12;
  bool bold_ = false;
};

std::string toString(const Font& f);

}  // namespace gfx
