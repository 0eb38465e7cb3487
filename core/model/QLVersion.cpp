/*
 * Reads the version texts once from SimCommonData and compares dotted versions number by number,
 * at most four, through readComponent.
 */
#include "core/model/QLVersion.h"

#include <cctype>

#include "fnd/Text.h"
#include "kit/SimCommonData.h"

namespace {

// Reads the number at `pos` (0 when there is none) and the one "." that may follow it.
long long readComponent(std::string_view text, std::size_t& pos) {
  // Spaces and one sign are skipped only to find the digits; pos moves only when digits follow, so
  // "1.2.a" reads 1, 2 and then 0 at "a" from then on, and equals "1.2".
  std::size_t end = pos;
  while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  std::size_t digits = end;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  long long value = 0;
  if (digits > end) {
    // The text runs from pos, with leading spaces and sign, to the last digit.
    value = fnd::integerValue(text.substr(pos, digits - pos));
    pos = digits;
  }
  // One dot is consumed even after no number, so "1..2" reads 1, 0, 2.
  if (pos < text.size() && text[pos] == '.') ++pos;
  return value;
}

}  // namespace

std::string QLVersion::shortVersion() {
  static const std::string value = SimCommonData::appVersion();
  return value;
}

std::string QLVersion::buildVersion() {
  static const std::string value = SimCommonData::appBuildVersion();
  return value;
}

std::string QLVersion::apiVersion() { return fnd::replaceAll(shortVersion(), ".", ""); }

std::string QLVersion::version() {
  static const std::string value = shortVersion() + "." + buildVersion();
  return value;
}

int QLVersion::compare(std::string_view mine, std::string_view other) {
  std::size_t minePos = 0, otherPos = 0;
  for (int i = 0; i < 4; ++i) {
    long long a = readComponent(mine, minePos);
    long long b = readComponent(other, otherPos);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

bool QLVersion::isNewerThan(const std::optional<std::string>& other) {
  // A missing other version counts as older, so the answer is yes.
  return !other || compare(version(), *other) > 0;
}

bool QLVersion::isOlderThan(const std::optional<std::string>& other) {
  return other && compare(version(), *other) < 0;
}
