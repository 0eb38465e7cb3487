/*
 * Checks CommandParser::parse and CommandParser::parseDuration against tables of input lines and
 * the results expected from them. describe turns each parsed Command into one string, so a whole
 * command can be compared in a single EXPECT_EQ. The table tests walk each line through parse and
 * check either the command or the error text word for word. The error messages are part of what is
 * checked, so any change to their wording has to be made here as well.
 */
#include "tools/sim/CommandParser.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// A readable picture of a command, so tables compare whole commands.
std::string describe(const Command& command) {
  // One overload for each alternative of Command. std::visit will not compile if an alternative
  // has no overload, so a new command kind also needs a line here.
  struct Describe {
    std::string operator()(const command::TapText& c) const { return "tap text [" + c.text + "]"; }
    std::string operator()(const command::TapPoint& c) const { return "tap point " + gfx::toString(c.point); }
    std::string operator()(const command::Type& c) const { return "type [" + c.text + "]"; }
    std::string operator()(const command::Back&) const { return "back"; }
    std::string operator()(const command::Drag& c) const {
      // std::to_string prints a double with six decimals, which is why the tables spell durations
      // as "0.300000" and "1.500000".
      return "drag " + gfx::toString(c.from) + " " + gfx::toString(c.to) + " " + std::to_string(c.duration.count());
    }
    std::string operator()(const command::Press& c) const {
      return "press " + gfx::toString(c.point) + " " + std::to_string(c.duration.count());
    }
    std::string operator()(const command::Advance& c) const { return "advance " + std::to_string(c.duration.count()); }
    std::string operator()(const command::Wait& c) const {
      return "wait " + std::to_string(c.duration.count()) + (c.untilShown ? " for [" + *c.untilShown + "]" : "");
    }
    std::string operator()(const command::Open& c) const { return "open [" + c.url + "]"; }
    // dump writes compact JSON, so the expected push text has none of the spaces of the input, and
    // the trailing comment is gone.
    std::string operator()(const command::Push& c) const { return "push " + c.payload.dump(); }
    std::string operator()(const command::Resign&) const { return "resign"; }
    std::string operator()(const command::Background&) const { return "background"; }
    std::string operator()(const command::Activate&) const { return "activate"; }
    std::string operator()(const command::Screenshot& c) const { return "screenshot [" + c.path + "]"; }
    std::string operator()(const command::Tree&) const { return "tree"; }
    std::string operator()(const command::Expect& c) const { return "expect [" + c.text + "]"; }
    std::string operator()(const command::Quit&) const { return "quit"; }
  };
  return std::visit(Describe{}, command);
}

TEST(CommandParserTest, ReadsEveryCommand) {
  struct Case {
    const char* line;
    std::string command;
  };
  const Case cases[] = {
      {R"(tap "登录")", "tap text [登录]"},
      {"tap Save", "tap text [Save]"},
      {"tap 160 240.5", "tap point {160, 240.5}"},
      {R"(  type "a \"b\" \\ c\n"  )", "type [a \"b\" \\ c\n]"},
      {R"(type "")", "type []"},
      {"back", "back"},
      {"drag 300 100 20 100", "drag {300, 100} {20, 100} 0.300000"},
      {"drag 0 1 2 3 1.5s", "drag {0, 1} {2, 3} 1.500000"},
      {"press 187 333 1s", "press {187, 333} 1.000000"},
      {"press 10.5 20 800ms", "press {10.5, 20} 0.800000"},
      {"advance 500ms", "advance 0.500000"},
      {"advance 0s", "advance 0.000000"},
      {"wait 2s", "wait 2.000000"},
      {R"(wait 30s for "四年级")", "wait 30.000000 for [四年级]"},
      {"open quillor://feed#top", "open [quillor://feed#top]"},
      {R"(open "quillor://children?tab=1")", "open [quillor://children?tab=1]"},
      {R"(push {"aps": {"alert": "新动态 #1"}, "type": 2}  # a feed item)",
       R"(push {"aps":{"alert":"新动态 #1"},"type":2})"},
      {"resign", "resign"},
      {"background  # home button", "background"},
      {"activate", "activate"},
      {"screenshot out/home.png", "screenshot [out/home.png]"},
      {"tree", "tree"},
      {R"(expect "班级 # 圈")", "expect [班级 # 圈]"},
      {"quit # done", "quit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = CommandParser::parse(c.line);
    // The error is checked first so that a failing case prints the parser's reason instead of only
    // reporting a missing command.
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ASSERT_TRUE(parsed.command);
    EXPECT_EQ(describe(*parsed.command), c.command);
  }
}

// An empty line, a line of white space and a comment line must each give neither a command nor an
// error, so a script can contain them without failing.
TEST(CommandParserTest, BlankAndCommentLinesAreNothing) {
  for (const char* line : {"", "   ", "# a comment", "   # indented", "\t"}) {
    auto parsed = CommandParser::parse(line);
    EXPECT_FALSE(parsed.command) << line;
    EXPECT_FALSE(parsed.error) << line;
  }
}

// Zero durations are rejected by drag and press ("0s") but accepted by advance, as
// ReadsEveryCommand shows. "wait 2s for" with no text gets the plain duration message, not the one
// for "for TEXT".
TEST(CommandParserTest, ExplainsWhatIsWrong) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"click 1 2", "unknown command \"click\" (commands: tap, type, back, drag, press, advance, wait, open, push, "
                    "resign, background, activate, screenshot, tree, expect, quit)"},
      {"background now", "background: takes no arguments"},
      {"tap", "tap: expected \"TEXT\" or X Y in points"},
      {"tap 1 two", "tap: expected \"TEXT\" or X Y in points"},
      {"tap \"a\" \"b\" \"c\"", "tap: expected \"TEXT\" or X Y in points"},
      {"tap \"unclosed", "tap: a quoted text is not closed"},
      {"tap \"a\"b", "tap: a quoted text must be followed by a space"},
      {"type \"\\q\"", "type: unknown escape \\q in a quoted text"},
      {"type", "type: expected one \"TEXT\""},
      {"expect \"\"", "expect: expected one non-empty \"TEXT\""},
      {"back now", "back: takes no arguments"},
      {"drag 1 2 3", "drag: expected X1 Y1 X2 Y2 [DURATION] (points; DURATION as 300ms or 0.3s)"},
      {"drag 1 2 3 4 0s", "drag: expected X1 Y1 X2 Y2 [DURATION] (points; DURATION as 300ms or 0.3s)"},
      {"press 187 333", "press: expected X Y DURATION (points; DURATION as 1s)"},
      {"press 187 y 1s", "press: expected X Y DURATION (points; DURATION as 1s)"},
      {"press 187 333 0s", "press: expected X Y DURATION (points; DURATION as 1s)"},
      {"advance 2", "advance: expected a DURATION such as 500ms or 2s"},
      {"advance -1s", "advance: expected a DURATION such as 500ms or 2s"},
      {"wait soon", "wait: expected a DURATION such as 500ms or 2s"},
      {"wait 2s for", "wait: expected a DURATION such as 500ms or 2s"},
      {R"(wait 2s until "四年级")", "wait: expected DURATION for \"TEXT\""},
      {R"(wait soon for "四年级")", "wait: expected DURATION for \"TEXT\""},
      {R"(wait 2s for "")", "wait: expected DURATION for \"TEXT\""},
      {"open", "open: expected one URL"},
      {"push", "push: expected a JSON payload, as in push {\"aps\": {}}"},
      {"push {\"aps\":", "push: the payload is not valid JSON"},
      {"push [1, 2]", "push: the payload must be a JSON object"},
      {"screenshot", "screenshot: expected one PATH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = CommandParser::parse(c.line);
    EXPECT_FALSE(parsed.command);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, c.error);
  }
}

// Only a non-negative finite number directly followed by "ms" or "s" is a duration. A bare number,
// a space before the unit, another unit, "inf" and a minus sign all give nullopt.
TEST(CommandParserTest, ReadsDurations) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"500ms", 0.5}, {"2s", 2.0}, {"1.25s", 1.25}, {"0ms", 0.0},
      {"2", std::nullopt}, {"ms", std::nullopt}, {"-3s", std::nullopt}, {"1m", std::nullopt},
      {"infs", std::nullopt}, {"2 s", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = CommandParser::parseDuration(c.text);
    // The presence of a value is checked first so that d is only dereferenced when both sides have
    // one.
    ASSERT_EQ(d.has_value(), c.seconds.has_value());
    if (d) {
      EXPECT_DOUBLE_EQ(d->count(), *c.seconds);
    }
  }
}

}  // namespace
}  // namespace sim
