#pragma once
#include <optional>
#include <string>

namespace ui {

// The system-wide pasteboard's text, which copy commands write and paste commands read.
// Main thread only.
class Pasteboard {
 public:
  static Pasteboard& general();

  const std::optional<std::string>& string() const { return string_; }
  void setString(std::string text) { string_ = std::move(text); }

 private:
  std::optional<std::string> string_;
};

}  // namespace ui
