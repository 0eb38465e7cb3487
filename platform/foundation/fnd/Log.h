#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fnd/Json.h"

namespace fnd {

// Writes one line to standard error behind a time stamp, like the phone's system log. Every
// line first goes through redactedText(), so tokens, passwords and the like never reach it.
// Thread-safe: lines are written one at a time, under the log's lock. A line may block on its
// stream (standard error a pipe nobody reads, a paused terminal), and every other thread's
// log() then waits for it: what must end whatever the streams do logs with logWithin().
void log(std::string_view line);

// log(), then `andThen` when given, on a thread of its own, waited for at most `limit`: for
// the last lines of a process that must end whatever its streams do (the exit's, the
// simulator's end). False when they had not ended by then; they may still, later.
bool logWithin(std::string_view line, std::chrono::milliseconds limit, std::function<void()> andThen = nullptr);

// While alive, log() lines go to this capture (the innermost one, when nested) instead of
// standard error, redacted and without the time stamp. For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // Waits until the capture holds at least `count` lines (some are written by other threads),
  // for at most `limit`; the lines then held.
  std::vector<std::string> waitForLines(std::size_t count, std::chrono::milliseconds limit) const;

 private:
  friend void log(std::string_view line);
  std::vector<std::string> lines_;
};

// True for keys whose values are secrets. Compared in lower case without "_", "-" and ".":
// names that contain "token", "password", "passwd", "pwd", "secret", "salt", "cookie",
// "authorization", a session id, an access or private key, a signature, or an SMS,
// verification or auth code; and the keys "sid", "sign", "otp" and "vcode". Plain "code" (the
// reply envelope's status) is not one.
bool isSecretKey(std::string_view key);

// True for the key a parent's mobile number travels under ("mobile", in any case). Its value
// is masked rather than dropped, so a log still tells two numbers apart.
bool isMobileKey(std::string_view key);
// "13812345678" -> "138****5678": the first 3 and last 4 characters stay; a value too short
// to keep both while hiding something becomes "****".
std::string maskedMobile(std::string_view number);

// `value` with the value of every secret key replaced by "<redacted>", text values passed
// through redactedText() (they may hold JSON or query text) and mobile numbers masked.
// Structures nested deeper than kMaxJsonDepth are replaced whole.
Json redactedValue(const Json& value);
// redactedValue() as compact JSON text.
std::string redacted(const Json& value);

// The first `limit` bytes of redacted(value) (all of it when shorter), and whether more
// follows. Only as much of `value` is redacted and written as the head needs: a log that keeps
// the head of a big reply does not pay for the whole.
struct RedactedHead {
  std::string text;
  bool truncated = false;
};
RedactedHead redactedHead(const Json& value, std::size_t limit);

// Free text with the values of secret keys replaced by "<redacted>": key=value (as in query
// strings), "key":"value" and "key": value (as in JSON), and "Authorization: ..." /
// "Cookie: ..." header lines, whose value runs to the end of the line; also \"key\":\"value\"
// as in JSON held in a JSON string. Mobile numbers keep only their first three and last four
// digits ("138****5678").
std::string redactedText(std::string_view text);

inline constexpr const char* kRedacted = "<redacted>";

}  // namespace fnd
