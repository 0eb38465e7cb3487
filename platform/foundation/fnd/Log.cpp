#include "fnd/Log.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <nlohmann/json.hpp>

#include "fnd/Clock.h"

namespace fnd {
namespace {

constexpr std::array<std::string_view, 8> kSecretWords = {
    "token", "password", "passwd", "pwd", "secret", "salt", "cookie", "authorization"};

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> stack;
  return stack;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool isKeyChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool endsUnquotedValue(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '&' || c == ',' || c == ';' ||
         c == '}' || c == ']' || c == ')' || c == '"' || c == '\'';
}

// "2026-01-01 08:00:00.000" in local time, from the process clock.
std::string timeStamp() {
  double wall = Clock::current().wallTime();
  auto seconds = static_cast<std::time_t>(std::floor(wall));
  int millis = std::clamp(static_cast<int>((wall - std::floor(wall)) * 1000), 0, 999);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  std::snprintf(text + n, sizeof text - n, ".%03d", millis);
  return text;
}

}  // namespace

bool isSecretKey(std::string_view key) {
  std::string lower = lowered(key);
  return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

bool isMobileKey(std::string_view key) { return lowered(key) == "mobile"; }

std::string maskedMobile(std::string_view number) {
  constexpr std::size_t kHead = 3, kTail = 4;
  if (number.size() <= kHead + kTail) return "****";
  return std::string(number.substr(0, kHead)) + "****" +
         std::string(number.substr(number.size() - kTail));
}

Json redactedValue(const Json& value) {
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, item] : value.items()) {
      if (isSecretKey(key)) {
        out[key] = kRedacted;
      } else if (isMobileKey(key) && (item.is_string() || item.is_number())) {
        out[key] = maskedMobile(item.is_string() ? item.get<std::string>() : item.dump());
      } else {
        out[key] = redactedValue(item);
      }
    }
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(redactedValue(item));
    return out;
  }
  return value;
}

std::string redacted(const Json& value) {
  return redactedValue(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string redactedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isKeyChar(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t keyEnd = i;
    while (keyEnd < text.size() && isKeyChar(text[keyEnd])) ++keyEnd;
    std::string_view key = text.substr(i, keyEnd - i);
    out.append(key);
    i = keyEnd;
    const bool mobile = isMobileKey(key);
    if (!mobile && !isSecretKey(key)) continue;

    // A key is followed by its closing quote when quoted, then spaces, "=" or ":", spaces.
    std::size_t j = i;
    if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
    while (j < text.size() && text[j] == ' ') ++j;
    if (j >= text.size() || (text[j] != '=' && text[j] != ':')) continue;
    char separator = text[j++];
    while (j < text.size() && text[j] == ' ') ++j;
    out.append(text.substr(i, j - i));
    i = j;

    std::string lowerKey = lowered(key);
    bool headerLine = separator == ':' && (lowerKey == "authorization" || lowerKey == "cookie" ||
                                           lowerKey == "set-cookie");
    if (i < text.size() && (text[i] == '"' || text[i] == '\'') && !headerLine) {
      char quote = text[i];
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != quote) end += text[end] == '\\' ? 2 : 1;
      out += quote;
      out += mobile ? maskedMobile(text.substr(i + 1, end - i - 1)) : kRedacted;
      if (end < text.size()) out += quote;
      i = std::min(end + 1, text.size());
    } else {
      std::size_t end = i;
      if (headerLine) {
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
      } else {
        while (end < text.size() && !endsUnquotedValue(text[end])) ++end;
      }
      if (end > i) out += mobile ? maskedMobile(text.substr(i, end - i)) : kRedacted;
      i = end;
    }
  }
  return out;
}

void log(std::string_view line) {
  std::string clean = redactedText(line);
  std::lock_guard lock(logMutex());
  if (!captures().empty()) {
    captures().back()->lines_.push_back(std::move(clean));
    return;
  }
  std::string entry = timeStamp() + " quillor[" + std::to_string(::getpid()) + "] " + clean + "\n";
  std::fwrite(entry.data(), 1, entry.size(), stderr);
}

LogCapture::LogCapture() {
  std::lock_guard lock(logMutex());
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex());
  std::erase(captures(), this);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(logMutex());
  return lines_;
}

}  // namespace fnd
