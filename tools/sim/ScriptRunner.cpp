/*
 * Parses each text line into a Command through CommandParser and dispatches it to the AppDriver
 * with std::visit, packing the outcome into a Step. runScript and runInteractive share runLine and
 * differ only in what a failure does. Driver failures get the command's name as a prefix, as in
 * "expect: ...", while parse errors pass through as they are.
 */
#include "tools/sim/ScriptRunner.h"

#include <istream>
#include <ostream>

#include "tools/sim/CommandParser.h"

namespace sim {

namespace {

// Merges the lambdas below into one visitor with an operator() for every Command alternative.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

// No error gives an empty, successful Step; otherwise the error's description is copied.
ScriptRunner::Step fromError(const fnd::OptionalError& error) {
  ScriptRunner::Step step;
  if (error) step.error = error->description;
  return step;
}

}  // namespace

ScriptRunner::ScriptRunner(AppDriver& driver, std::ostream& out, std::ostream& err)
    : driver_(driver), out_(out), err_(err) {}

ScriptRunner::Step ScriptRunner::runLine(const std::string& line) {
  auto parsed = CommandParser::parse(line);
  if (parsed.error) return Step{parsed.error, {}, false};
  // A blank or comment-only line parses to no command and succeeds with nothing to print.
  if (!parsed.command) return {};
  return run(*parsed.command);
}

ScriptRunner::Step ScriptRunner::run(const Command& command) {
  auto& d = driver_;
  return std::visit(
      Overloaded{
          [&](const command::TapText& c) {
            auto step = fromError(d.tap(c.text));
            if (step.error) step.error = "tap: " + *step.error;
            return step;
          },
          [&](const command::TapPoint& c) {
            // Point taps, drags, presses, clock moves, pushes and state changes report no failure,
            // so they always return an empty Step.
            d.tapAt(c.point);
            return Step{};
          },
          [&](const command::Type& c) {
            auto step = fromError(d.type(c.text));
            if (step.error) step.error = "type: " + *step.error;
            return step;
          },
          [&](const command::Back&) {
            auto step = fromError(d.back());
            if (step.error) step.error = "back: " + *step.error;
            return step;
          },
          [&](const command::Drag& c) {
            d.drag(c.from, c.to, c.duration);
            return Step{};
          },
          [&](const command::Press& c) {
            d.press(c.point, c.duration);
            return Step{};
          },
          [&](const command::Advance& c) {
            d.advance(c.duration);
            return Step{};
          },
          [&](const command::Wait& c) {
            // Without a text, wait only runs the clock. With one, both the text and the duration
            // go to waitFor, and its failure gets the "wait: " prefix.
            if (!c.untilShown) {
              d.wait(c.duration);
              return Step{};
            }
            auto step = fromError(d.waitFor(*c.untilShown, c.duration));
            if (step.error) step.error = "wait: " + *step.error;
            return step;
          },
          [&](const command::Open& c) {
            Step step;
            // An unhandled URL is only a note on out, so a script goes on past it.
            if (!d.open(c.url)) step.output = "note: the app did not handle " + c.url + "\n";
            return step;
          },
          [&](const command::Push& c) {
            d.push(c.payload);
            return Step{};
          },
          [&](const command::Resign&) {
            d.resign();
            return Step{};
          },
          [&](const command::Background&) {
            d.background();
            return Step{};
          },
          [&](const command::Activate&) {
            d.activate();
            return Step{};
          },
          [&](const command::Screenshot& c) {
            auto step = fromError(d.screenshot(c.path));
            if (step.error) step.error = "screenshot: " + *step.error;
            return step;
          },
          [&](const command::Tree&) { return Step{std::nullopt, d.tree(), false}; },
          [&](const command::Expect& c) {
            auto step = fromError(d.expect(c.text));
            if (step.error) step.error = "expect: " + *step.error;
            return step;
          },
          [&](const command::Quit&) { return Step{std::nullopt, {}, true}; },
      },
      command);
}

bool ScriptRunner::runScript(std::istream& script, const std::string& name) {
  std::string line;
  // Every line read counts, blank or comment, so the numbers match the script file's own lines.
  for (int number = 1; std::getline(script, line); ++number) {
    Step step = runLine(line);
    // Flushed per line, so a command's output appears before any message for it on err.
    out_ << step.output << std::flush;
    if (step.error) {
      err_ << name << ':' << number << ": " << *step.error << std::endl;
      // The first failure ends the run; later lines are never read.
      return false;
    }
    // quit stops reading; lines after it are not parsed.
    if (step.quit) break;
  }
  return true;
}

void ScriptRunner::runInteractive(std::istream& in, bool prompt) {
  std::string line;
  for (int number = 1;; ++number) {
    // The prompt comes before each read. Example: input "expect, tap, advance, quit, tap" writes
    // four prompts, and the fifth line is never read.
    if (prompt) out_ << "quillor-sim> " << std::flush;
    if (!std::getline(in, line)) break;
    Step step = runLine(line);
    out_ << step.output << std::flush;
    // The failure is reported with its line number, and the loop goes on.
    if (step.error) err_ << "line " << number << ": " << *step.error << std::endl;
    if (step.quit) break;
  }
}

}  // namespace sim
