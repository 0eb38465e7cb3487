/*
 * Writes log lines to standard error with secrets hidden and mobile numbers masked, or hands them
 * to a capture. Redaction takes three forms built on the same key rules (isSecretKey,
 * isMobileKey). redactedText scans free text for key=value or key: value pairs, redactedValue
 * rebuilds a JSON value, and HeadWriter writes that same redacted dump but stops near a length
 * limit. One mutex guards the capture stack and its condition and also keeps each stderr entry
 * whole. While any LogCapture is alive, the newest one receives the lines instead of stderr.
 */
#include "fnd/Log.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "fnd/Clock.h"
#include "fnd/JsonDepth.h"

namespace fnd {
namespace {

// Matched anywhere in a key, after lower-casing it and dropping "_", "-" and ".", so that
// "sms_code" and "smsCode" read alike. "code" alone is the reply envelope's status, not a secret.
constexpr std::array<std::string_view, 17> kSecretWords = {
    "token",     "password",  "passwd",    "pwd",         "secret",     "salt",
    "cookie",    "authorization", "smscode", "verifycode", "verificationcode",
    "authcode",  "captcha",   "sessionid", "accesskey",   "signature",  "privatekey"};
// Matched as the whole key only: as parts of longer names they mean other things.
constexpr std::array<std::string_view, 4> kSecretKeys = {"sid", "sign", "otp", "vcode"};

// Function-local statics, so they are built on first use even when logging starts during another
// static's construction.
std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}
std::condition_variable& captured() {
  static std::condition_variable condition;
  return condition;
}
// Live captures in the order they were made; log() writes to the back one.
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

std::string normalizedKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '_' || c == '-' || c == '.') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A mainland mobile number: 11 digits starting "13" to "19", alone or after "86".
bool isMobileNumber(std::string_view digits) {
  // "8613812345678" is checked as "13812345678".
  if (digits.size() == 13 && digits.substr(0, 2) == "86") digits.remove_prefix(2);
  // Callers pass only runs of digits, so digits[1] >= '3' means 3 to 9.
  return digits.size() == 11 && digits[0] == '1' && digits[1] >= '3';
}

// Keeps the first three and the last four digits of every mobile number in `text`.
std::string maskedMobileNumbers(std::string text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (isMobileNumber(std::string_view(text).substr(i, end - i))) {
      // end - 8 is the fourth of the 11 digits kept, with or without the 86 before them:
      // "13812345678" becomes "138****5678".
      text.replace(end - 8, 4, "****");
    }
    // The whole run is skipped, so a number inside a longer run of digits is left alone.
    i = end;
  }
  return text;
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
  // Clamped so that rounding error in the fraction cannot print 1000.
  int millis = std::clamp(static_cast<int>((wall - std::floor(wall)) * 1000), 0, 999);
  std::tm parts{};
  // localtime_r fills `parts` rather than a shared static buffer.
  localtime_r(&seconds, &parts);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  std::snprintf(text + n, sizeof text - n, ".%03d", millis);
  return text;
}

}  // namespace

// The normalized key must equal a whole key or contain a secret word. "X-Auth-Token" becomes
// "xauthtoken" and matches "token", while "design" does not match "sign", which must be the whole
// key.
bool isSecretKey(std::string_view key) {
  std::string name = normalizedKey(key);
  return std::find(kSecretKeys.begin(), kSecretKeys.end(), name) != kSecretKeys.end() ||
         std::any_of(kSecretWords.begin(), kSecretWords.end(),
                     [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

// Only the whole key "mobile", in any case; "mobileNumber" does not match.
bool isMobileKey(std::string_view key) {
  constexpr std::string_view kMobile = "mobile";
  return key.size() == kMobile.size() &&
         std::equal(key.begin(), key.end(), kMobile.begin(), [](char c, char lower) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

std::string maskedMobile(std::string_view number) {
  constexpr std::size_t kHead = 3, kTail = 4;
  // Too short to keep seven characters and still hide some, so only "****" is returned.
  if (number.size() <= kHead + kTail) return "****";
  return std::string(number.substr(0, kHead)) + "****" +
         std::string(number.substr(number.size() - kTail));
}

namespace {

// Bounded by kMaxJsonDepth so that no value can exhaust the stack; what lies deeper is hidden.
Json redactedValueAt(const Json& value, int depth) {
  // The root is depth 0, so a container at depth 128 is replaced whole by the marker.
  if (value.is_structured() && depth >= kMaxJsonDepth) return kRedacted;
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, item] : value.items()) {
      // A secret key hides its whole value, even an object or array.
      if (isSecretKey(key)) {
        out[key] = kRedacted;
      } else if (isMobileKey(key) && (item.is_string() || item.is_number())) {
        // A number is masked from its text, so 13812345678 becomes the string "138****5678".
        out[key] = maskedMobile(item.is_string() ? item.get<std::string>() : item.dump());
      } else {
        out[key] = redactedValueAt(item, depth + 1);
      }
    }
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(redactedValueAt(item, depth + 1));
    return out;
  }
  // Text may itself hold JSON or "key=value" pairs with secrets in them.
  if (value.is_string()) return redactedText(value.get_ref<const std::string&>());
  if (value.is_number_integer()) {
    std::string digits = value.dump();
    // An integer that reads as a mobile number becomes masked text; other numbers stay numbers.
    if (isMobileNumber(digits)) return maskedMobileNumbers(digits);
  }
  return value;
}

// Writes what redactedValueAt(value, depth).dump() would write, stopping once `out` is longer
// than `limit`. Keys and leaves go through the JSON writer itself, so the text is byte for byte
// the whole dump's.
class HeadWriter {
 public:
  // The serializer appends to out_ through an adapter, so its text and the punctuation added with
  // += land in one string in order. Invalid UTF-8 is replaced, as in redacted().
  HeadWriter(std::string& out, std::size_t limit)
      : out_(out),
        limit_(limit),
        writer_(nlohmann::detail::output_adapter<char, std::string>(out_), ' ',
                Json::error_handler_t::replace) {}

  // False once the limit has been passed.
  bool write(const Json& value, int depth) {
    // Checked on entry, so a container stops at the first child that finds the limit passed.
    if (full()) return false;
    if (value.is_structured() && depth >= kMaxJsonDepth) return leaf(Json(kRedacted));
    if (value.is_object()) {
      out_ += '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out_ += ',';
        first = false;
        // Keys go through the writer too, so their quoting and escaping match dump().
        if (!leaf(Json(it.key()))) return false;
        out_ += ':';
        const Json& item = it.value();
        bool more = true;
        const KeyKind kind = kindOf(it.key());
        if (kind == KeyKind::kSecret) {
          more = leaf(Json(kRedacted));
        } else if (kind == KeyKind::kMobile && (item.is_string() || item.is_number())) {
          more = leaf(Json(maskedMobile(item.is_string() ? item.get_ref<const std::string&>()
                                                         : item.dump())));
        } else {
          more = write(item, depth + 1);
        }
        // Unwinds at once: no closing brackets follow the leaf that passed the limit.
        if (!more) return false;
      }
      out_ += '}';
      return !full();
    }
    if (value.is_array()) {
      out_ += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out_ += ',';
        first = false;
        if (!write(item, depth + 1)) return false;
      }
      out_ += ']';
      return !full();
    }
    if (value.is_string()) return leaf(Json(redactedText(value.get_ref<const std::string&>())));
    if (value.is_number_integer()) {
      std::string digits = value.dump();
      if (isMobileNumber(digits)) return leaf(Json(maskedMobileNumbers(digits)));
    }
    return leaf(value);
  }

  bool full() const { return out_.size() > limit_; }

 private:
  enum class KeyKind { kPlain, kSecret, kMobile };

  // The objects of a list repeat the same few keys: each is judged once.
  KeyKind kindOf(const std::string& key) {
    // try_emplace looks the key up once; only a newly added entry is judged.
    auto [at, added] = kinds_.try_emplace(key, KeyKind::kPlain);
    if (added) {
      at->second = isSecretKey(key)   ? KeyKind::kSecret
                   : isMobileKey(key) ? KeyKind::kMobile
                                      : KeyKind::kPlain;
    }
    return at->second;
  }

  // What value.dump(-1, ' ', false, replace) gives, appended by one writer for the whole head.
  bool leaf(const Json& value) {
    // No pretty printing, no ASCII escaping, indent 0.
    writer_.dump(value, false, false, 0);
    return !full();
  }

  std::string& out_;
  std::size_t limit_;
  nlohmann::detail::serializer<Json> writer_;
  std::unordered_map<std::string, KeyKind> kinds_;
};

}  // namespace

Json redactedValue(const Json& value) { return redactedValueAt(value, 0); }

// With limit 10 and {"a":"hello world"}, the writer stops after {"a":"hello world" (18
// characters). That text is cut to {"a":"hell and marked truncated. A dump of 10 characters or
// fewer is kept whole and not marked.
RedactedHead redactedHead(const Json& value, std::size_t limit) {
  RedactedHead head;
  HeadWriter(head.text, limit).write(value, 0);
  if (head.text.size() > limit) {
    head.text.resize(limit);
    head.truncated = true;
  }
  return head;
}

std::string redacted(const Json& value) {
  // Replace mode writes invalid UTF-8 bytes as replacement characters instead of throwing.
  return redactedValue(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// With "password=abc&user=x", the scan copies "password=", writes the marker for "abc", stops at
// "&", and leaves "user=x" as it was, because "user" is not a secret key.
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
    // The key is always copied; only its value may be hidden.
    out.append(key);
    i = keyEnd;

    // A key is followed by its closing quote when quoted (escaped, inside JSON held in a
    // string), then spaces, "=" or ":", spaces. Most words are not keys: the separator is
    // looked for before the word's name is judged.
    std::size_t j = i;
    if (text.substr(j, 2) == "\\\"") {
      j += 2;
    } else if (j < text.size() && (text[j] == '"' || text[j] == '\'')) {
      ++j;
    }
    while (j < text.size() && text[j] == ' ') ++j;
    // A word with no separator after it stays as copied, and scanning resumes right after it.
    if (j >= text.size() || (text[j] != '=' && text[j] != ':')) continue;
    const bool mobile = isMobileKey(key);
    if (!mobile && !isSecretKey(key)) continue;
    char separator = text[j++];
    while (j < text.size() && text[j] == ' ') ++j;
    // The closing quote, the spaces and the separator are copied unchanged.
    out.append(text.substr(i, j - i));
    i = j;

    std::string lowerKey = lowered(key);
    // A value such as "Authorization: Bearer abc" contains spaces, so it runs to the end of the
    // line, and quotes in it are not taken as delimiters.
    bool headerLine = separator == ':' && (lowerKey == "authorization" || lowerKey == "cookie" ||
                                           lowerKey == "set-cookie");
    // The value is quoted with an escaped quote, as in JSON held inside a string. Everything up to
    // the next \" is hidden; with no closing one, the rest of the text is hidden.
    if (text.substr(i, 2) == "\\\"" && !headerLine) {
      std::size_t end = text.find("\\\"", i + 2);
      out += "\\\"";
      // min() keeps the length right when no closing \" was found and end is npos.
      out += mobile ? maskedMobile(text.substr(i + 2, std::min(end, text.size()) - i - 2)) : kRedacted;
      if (end != std::string_view::npos) out += "\\\"";
      i = end == std::string_view::npos ? text.size() : end + 2;
    } else if (i < text.size() && (text[i] == '"' || text[i] == '\'') && !headerLine) {
      char quote = text[i];
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != quote) end += text[end] == '\\' ? 2 : 1;
      out += quote;
      out += mobile ? maskedMobile(text.substr(i + 1, end - i - 1)) : kRedacted;
      // An unclosed quote stays unclosed in the output.
      if (end < text.size()) out += quote;
      i = std::min(end + 1, text.size());
    } else {
      std::size_t end = i;
      if (headerLine) {
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
      } else {
        while (end < text.size() && !endsUnquotedValue(text[end])) ++end;
      }
      // An empty value, as in "token=&", gets nothing written in its place.
      if (end > i) out += mobile ? maskedMobile(text.substr(i, end - i)) : kRedacted;
      i = end;
    }
  }
  // A last pass masks bare mobile numbers anywhere in the text, whether keyed or not.
  return maskedMobileNumbers(std::move(out));
}

void log(std::string_view line) {
  // Redaction runs before the lock is taken, so other threads wait only for the write.
  std::string clean = redactedText(line);
  std::lock_guard lock(logMutex());
  // While a capture exists, the line goes only to the newest one and not to stderr.
  if (!captures().empty()) {
    captures().back()->lines_.push_back(std::move(clean));
    captured().notify_all();
    return;
  }
  // The whole entry is written with one fwrite under the lock, so entries from different threads
  // do not interleave.
  std::string entry = timeStamp() + " quillor[" + std::to_string(::getpid()) + "] " + clean + "\n";
  std::fwrite(entry.data(), 1, entry.size(), stderr);
}

bool logWithin(std::string_view line, std::chrono::milliseconds limit, std::function<void()> andThen) {
  // The promise is shared with the thread, so it stays valid after this call returns on time-out.
  auto said = std::make_shared<std::promise<void>>();
  std::future<void> done = said->get_future();
  try {
    // The line is copied into the thread, which is detached and may outlive the caller's view.
    std::thread([line = std::string(line), andThen = std::move(andThen), said] {
      log(line);
      if (andThen) andThen();
      said->set_value();
    }).detach();
  } catch (const std::system_error&) {
    return false;  // no thread to be had
  }
  // False on time-out; the thread goes on and may still log and run andThen later.
  return done.wait_for(limit) == std::future_status::ready;
}

LogCapture::LogCapture() {
  std::lock_guard lock(logMutex());
  // Pushed last, so it takes every line from now until a newer capture is made or this one is
  // destroyed.
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex());
  // Erased by value, so captures may end in any order.
  std::erase(captures(), this);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(logMutex());
  return lines_;
}

std::vector<std::string> LogCapture::waitForLines(std::size_t count,
                                                  std::chrono::milliseconds limit) const {
  std::unique_lock lock(logMutex());
  // Returns once the limit passes even with fewer lines, so the result may hold fewer than
  // `count`.
  captured().wait_for(lock, limit, [&] { return lines_.size() >= count; });
  return lines_;
}

}  // namespace fnd
