/*
 * Turns one line of a simulator script into a Command, or into a message saying what is wrong with
 * it. A '#' comment is removed and the line trimmed, and the first word picks the command. For
 * push, the rest is read as JSON. For the others, the rest is split into words, plain or quoted
 * with escapes, and each command checks the count and the form of its words. A blank or
 * comment-only line gives an empty Line.
 */
#include "tools/sim/CommandParser.h"

#include <charconv>
#include <cmath>

namespace sim {

namespace {

// Listed in the error for an unknown command.
constexpr const char* kCommandList =
    "tap, type, back, drag, press, advance, wait, open, push, resign, background, activate, screenshot, tree, "
    "expect, quit";

// Only these four ASCII characters separate words; any other white space counts as part of a word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The whole text must be a number. For example, "12" gives 12, but "12px", "" or " 12" fail, and
// so does "inf", which from_chars reads but isfinite rejects.
std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

CommandParser::Line fail(std::string message) { return {std::nullopt, std::move(message)}; }
CommandParser::Line ok(Command command) { return {std::move(command), std::nullopt}; }

// A point from two words, or nullopt.
std::optional<gfx::Point> parsePoint(const std::string& x, const std::string& y) {
  auto px = parseNumber(x);
  auto py = parseNumber(y);
  if (!px || !py) return std::nullopt;
  return gfx::Point{*px, *py};
}

}  // namespace

// A '#' starts a comment only outside quotes and at the line's start or after white space. So `tap
// 1 2 # note` keeps `tap 1 2 `, while `open a#b` and `tap "x #y"` stay whole. A backslash inside
// quotes skips the next character, so \" does not end the quote.
std::string_view CommandParser::stripComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '#' && (i == 0 || isSpace(line[i - 1]))) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::optional<std::vector<std::string>> CommandParser::split(std::string_view text, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (text[i] != '"') {
      while (i < text.size() && !isSpace(text[i])) word += text[i++];
      words.push_back(std::move(word));
      continue;
    }
    ++i;
    bool closed = false;
    while (i < text.size()) {
      char c = text[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c != '\\') {
        word += c;
        continue;
      }
      if (i >= text.size()) break;
      switch (char e = text[i++]) {
        case '"': case '\\': word += e; break;
        case 'n': word += '\n'; break;
        case 't': word += '\t'; break;
        default:
          error = std::string("unknown escape \\") + e + " in a quoted text";
          return std::nullopt;
      }
    }
    if (!closed) {
      error = "a quoted text is not closed";
      return std::nullopt;
    }
    if (i < text.size() && !isSpace(text[i])) {
      error = "a quoted text must be followed by a space";
      return std::nullopt;
    }
    words.push_back(std::move(word));
  }
  return words;
}

// "ms" is checked first because it also ends with "s". For example, "300ms" gives 0.3 s and "2s"
// gives 2 s, while a bare "2" or a negative value fails. Zero is accepted here; drag and press
// reject it themselves.
std::optional<fnd::Seconds> CommandParser::parseDuration(std::string_view text) {
  double unit = 0;
  if (text.ends_with("ms")) {
    unit = 0.001;
    text.remove_suffix(2);
  } else if (text.ends_with("s")) {
    unit = 1;
    text.remove_suffix(1);
  } else {
    return std::nullopt;
  }
  auto value = parseNumber(text);
  if (!value || *value < 0) return std::nullopt;
  return fnd::Seconds(*value * unit);
}

CommandParser::Line CommandParser::parse(std::string_view line) {
  std::string_view content = trim(stripComment(line));
  if (content.empty()) return {};

  std::size_t nameEnd = 0;
  while (nameEnd < content.size() && !isSpace(content[nameEnd])) ++nameEnd;
  std::string name(content.substr(0, nameEnd));
  std::string_view rest = trim(content.substr(nameEnd));

  // The payload is JSON, so it is read as it stands rather than as words.
  if (name == "push") {
    if (rest.empty()) return fail("push: expected a JSON payload, as in push {\"aps\": {}}");
    auto payload = fnd::Json::parse(rest, nullptr, false);
    if (payload.is_discarded()) return fail("push: the payload is not valid JSON");
    if (!payload.is_object()) return fail("push: the payload must be a JSON object");
    return ok(command::Push{std::move(payload)});
  }

  std::string splitError;
  auto words = split(rest, splitError);
  if (!words) return fail(name + ": " + splitError);
  const auto& args = *words;
  // Exactly one word, and not an empty one.
  auto oneText = [&]() -> std::optional<std::string> {
    if (args.size() != 1 || args[0].empty()) return std::nullopt;
    return args[0];
  };
  auto usage = [&](const std::string& form) { return fail(name + ": expected " + form); };

  if (name == "tap") {
    // Two words must form a point, so `tap 10 x` fails instead of being read as text; a text with
    // a space in it must be quoted.
    if (args.size() == 2) {
      if (auto p = parsePoint(args[0], args[1])) return ok(command::TapPoint{*p});
      return usage("\"TEXT\" or X Y in points");
    }
    if (auto text = oneText()) return ok(command::TapText{*text});
    return usage("\"TEXT\" or X Y in points");
  }
  if (name == "type") {
    // Unlike expect, type accepts an empty quoted text.
    if (args.size() == 1) return ok(command::Type{args[0]});
    return usage("one \"TEXT\"");
  }
  if (name == "expect") {
    if (auto text = oneText()) return ok(command::Expect{*text});
    return usage("one non-empty \"TEXT\"");
  }
  if (name == "back" || name == "tree" || name == "quit" || name == "resign" || name == "background" ||
      name == "activate") {
    if (!args.empty()) return fail(name + ": takes no arguments");
    if (name == "back") return ok(command::Back{});
    if (name == "tree") return ok(command::Tree{});
    if (name == "resign") return ok(command::Resign{});
    if (name == "background") return ok(command::Background{});
    if (name == "activate") return ok(command::Activate{});
    return ok(command::Quit{});
  }
  if (name == "drag") {
    const char* form = "X1 Y1 X2 Y2 [DURATION] (points; DURATION as 300ms or 0.3s)";
    if (args.size() != 4 && args.size() != 5) return usage(form);
    auto from = parsePoint(args[0], args[1]);
    auto to = parsePoint(args[2], args[3]);
    if (!from || !to) return usage(form);
    // The duration used when the fifth word is absent.
    fnd::Seconds duration(0.3);
    if (args.size() == 5) {
      auto d = parseDuration(args[4]);
      if (!d || d->count() <= 0) return usage(form);
      duration = *d;
    }
    return ok(command::Drag{*from, *to, duration});
  }
  if (name == "press") {
    const char* form = "X Y DURATION (points; DURATION as 1s)";
    if (args.size() != 3) return usage(form);
    auto point = parsePoint(args[0], args[1]);
    auto d = parseDuration(args[2]);
    if (!point || !d || d->count() <= 0) return usage(form);
    return ok(command::Press{*point, *d});
  }
  if (name == "advance") {
    std::optional<fnd::Seconds> d;
    if (args.size() == 1) d = parseDuration(args[0]);
    if (!d) return usage("a DURATION such as 500ms or 2s");
    return ok(command::Advance{*d});
  }
  if (name == "wait") {
    // The form `wait 5s for "Hello"`, which waits until that text shows, for at most the given
    // duration.
    if (args.size() == 3) {
      auto d = parseDuration(args[0]);
      if (!d || args[1] != "for" || args[2].empty()) return usage("DURATION for \"TEXT\"");
      return ok(command::Wait{*d, args[2]});
    }
    std::optional<fnd::Seconds> d;
    if (args.size() == 1) d = parseDuration(args[0]);
    if (!d) return usage("a DURATION such as 500ms or 2s");
    return ok(command::Wait{*d, std::nullopt});
  }
  if (name == "open") {
    if (auto url = oneText()) return ok(command::Open{*url});
    return usage("one URL");
  }
  if (name == "screenshot") {
    if (auto path = oneText()) return ok(command::Screenshot{*path});
    return usage("one PATH");
  }
  return fail("unknown command \"" + name + "\" (commands: " + kCommandList + ")");
}

}  // namespace sim
