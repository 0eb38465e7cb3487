#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fnd/Clock.h"
#include "tools/sim/Command.h"

namespace sim {

// Reads the simulator's command language, one command a line:
//   tap "TEXT" | tap X Y | type "TEXT" | back | drag X1 Y1 X2 Y2 [DURATION] | press X Y DURATION |
//   advance DURATION | wait DURATION [for "TEXT"] | open URL | push JSON | screenshot PATH | tree |
//   expect "TEXT" | quit
// Texts are in double quotes with the escapes \" \\ \n \t; a word may stand unquoted.
// A '#' at the start of a line or after white space, outside quotes, starts a comment, so
// a URL keeps its fragment. Durations are a number with "ms" or "s" ("500ms", "1.5s").
class CommandParser {
 public:
  struct Line {
    std::optional<Command> command;  // none for a blank or comment line
    std::optional<std::string> error;
  };

  static Line parse(std::string_view line);

  static std::optional<fnd::Seconds> parseDuration(std::string_view text);
  // The line without its comment.
  static std::string_view stripComment(std::string_view line);
  // Words and quoted texts; nullopt with the reason in `error` for an unterminated quote or
  // a bad escape.
  static std::optional<std::vector<std::string>> split(std::string_view text, std::string& error);
};

}  // namespace sim
