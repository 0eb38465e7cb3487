/*
 * A plain value type holding sRGB with alpha as doubles, with factories for 0–255 channels, hex,
 * grey levels, HSB and named system colours. No factory clamps its inputs except hsb. Comparison
 * is exact on all four doubles, so colours reached by different arithmetic may compare unequal.
 */
#pragma once
#include <cstdint>
#include <string>

namespace gfx {

// A colour in sRGB with alpha, components 0..1 (not premultiplied).
struct Color {
  // A default-constructed Color is fully transparent black and equals clear().
  double r = 0, g = 0, b = 0, a = 0;

  bool operator==(const Color&) const = default;

  static Color rgb(double r255, double g255, double b255, double alpha = 1.0) {
    return {r255 / 255.0, g255 / 255.0, b255 / 255.0, alpha};
  }
  static Color fromComponents(double r, double g, double b, double alpha = 1.0) {
    return {r, g, b, alpha};
  }
  static Color white(double whiteLevel, double alpha) { return {whiteLevel, whiteLevel, whiteLevel, alpha}; }
  // 0xRRGGBB.
  static Color hex(std::uint32_t rgbValue, double alpha = 1.0) {
    // Splits out the bytes: 0xff8000 gives rgb(255, 128, 0), which is {1, 0.502, 0, alpha}.
    return rgb((rgbValue >> 16) & 0xff, (rgbValue >> 8) & 0xff, rgbValue & 0xff, alpha);
  }

  // Hue, saturation and brightness 0..1, as the phone's HSB initialiser takes them.
  static Color hsb(double hue, double saturation, double brightness, double alpha = 1.0);

  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Any alpha at or below zero counts as clear, including negative values that no factory rejects.
  bool isClear() const { return a <= 0; }

  // The system's named colours.
  static Color clear() { return {0, 0, 0, 0}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  // Grey levels are given directly in 0..1, not on the 0–255 scale.
  static Color darkGray() { return white(1.0 / 3.0, 1); }
  static Color lightGray() { return white(2.0 / 3.0, 1); }
  static Color gray() { return white(0.5, 1); }
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color yellow() { return {1, 1, 0, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  static Color groupTableViewBackground() { return rgb(239, 239, 244); }
};

std::string toString(const Color& c);

}  // namespace gfx
