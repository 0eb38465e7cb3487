/*
 * Makes DemoFault values and reads them from "PATH=KIND[:ARG]" text. Each factory sets the kind
 * and the one field that kind uses, leaving the others at their defaults. parse splits off the
 * path at the first "=", dispatches on KIND and checks its argument with the two local readers.
 * Every failed branch leaves its reason in error and falls to the single nullopt return.
 */
#include "tools/demo-server/DemoFault.h"

#include <charconv>
#include <cmath>

namespace {

// Accepts only text that is wholly one int. from_chars must stop at the end, so "5O3" fails at the
// letter, and empty text is refused.
std::optional<int> readInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Applies the same whole-text rule to a double. from_chars also accepts "nan" and "inf", which the
// range check below refuses, as it does "-1" and "1e9".
std::optional<double> readSeconds(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  // A delay past the app's own 60-second time-out shows nothing more.
  if (!std::isfinite(value) || value < 0 || value > 600) return std::nullopt;
  return value;
}

}  // namespace

DemoFault DemoFault::slow(fnd::Seconds delay) {
  DemoFault fault;
  fault.kind = Kind::Slow;
  fault.delay = delay;
  return fault;
}

DemoFault DemoFault::code(int serverCode, std::string message) {
  DemoFault fault;
  fault.kind = Kind::Code;
  fault.serverCode = serverCode;
  // An empty message, as from "code:20003" with no second colon, becomes kDefaultMessage.
  fault.message = message.empty() ? kDefaultMessage : std::move(message);
  return fault;
}

DemoFault DemoFault::malformed() {
  DemoFault fault;
  fault.kind = Kind::Malformed;
  return fault;
}

DemoFault DemoFault::drop() {
  DemoFault fault;
  fault.kind = Kind::Drop;
  return fault;
}

DemoFault DemoFault::status(int httpStatus) {
  DemoFault fault;
  fault.kind = Kind::Status;
  fault.httpStatus = httpStatus;
  return fault;
}

std::optional<DemoFaultOnPath> DemoFault::parse(std::string_view text, std::string& error) {
  std::size_t equals = text.find('=');
  // Needs a path before the first "=" that starts with "/". For example, "slow:1" has no "=", and
  // "=drop" has an empty path.
  if (equals == std::string_view::npos || equals == 0 || text[0] != '/') {
    error = "expected PATH=KIND with PATH beginning with \"/\"";
    return std::nullopt;
  }
  std::string path(text.substr(0, equals));
  std::string_view faultText = text.substr(equals + 1);
  std::size_t colon = faultText.find(':');
  // Without a colon, substr(0, npos) makes the whole fault text the kind and leaves the argument
  // empty. hasArgument lets malformed and drop refuse any argument, even an empty one as in
  // "drop:".
  std::string_view kind = faultText.substr(0, colon);
  std::string_view argument =
      colon == std::string_view::npos ? std::string_view() : faultText.substr(colon + 1);
  const bool hasArgument = colon != std::string_view::npos;

  if (kind == "slow") {
    if (auto seconds = readSeconds(argument)) {
      return DemoFaultOnPath{path, slow(fnd::Seconds(*seconds))};
    }
    error = "slow needs seconds from 0 to 600, as in slow:2.5";
  } else if (kind == "code") {
    // Only the first colon after the number ends it, so "10005:a: b" keeps "a: b" whole as the
    // message.
    std::size_t messageColon = argument.find(':');
    auto code = readInt(argument.substr(0, messageColon));
    if (code) {
      std::string message = messageColon == std::string_view::npos
                                ? std::string()
                                : std::string(argument.substr(messageColon + 1));
      return DemoFaultOnPath{path, DemoFault::code(*code, std::move(message))};
    }
    error = "code needs a number, as in code:20003 or code:20003:登录信息已失效";
  } else if (kind == "malformed" && !hasArgument) {
    return DemoFaultOnPath{path, malformed()};
  } else if (kind == "drop" && !hasArgument) {
    return DemoFaultOnPath{path, drop()};
  } else if (kind == "status") {
    auto status = readInt(argument);
    if (status && *status >= 100 && *status <= 599)
      return DemoFaultOnPath{path, DemoFault::status(*status)};
    error = "status needs an HTTP status from 100 to 599, as in status:503";
  } else {
    error = "unknown fault \"" + std::string(faultText) +
            "\": use slow:SECONDS, code:NNNNN[:msg], malformed, drop or status:NNN";
  }
  return std::nullopt;
}
