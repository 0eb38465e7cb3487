#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>

#include "fnd/Clock.h"
#include "fnd/Json.h"
#include "gfx/Geometry.h"

namespace sim {

// One step of a simulator script, as read from a line.
namespace command {
struct TapText { std::string text; };
struct TapPoint { gfx::Point point; };
struct Type { std::string text; };
struct Back {};
struct Drag { gfx::Point from; gfx::Point to; fnd::Seconds duration; };
struct Press { gfx::Point point; fnd::Seconds duration; };
struct Advance { fnd::Seconds duration; };
// With `untilShown`, stops as soon as that text shows, and fails when it has not within
// `duration`.
struct Wait { fnd::Seconds duration; std::optional<std::string> untilShown; };
struct Open { std::string url; };
struct Push { fnd::Json payload; };
struct Resign {};
struct Background {};
struct Activate {};
struct Screenshot { std::string path; };
struct Tree {};
struct Expect { std::string text; };
struct Quit {};
}  // namespace command

using Command = std::variant<command::TapText, command::TapPoint, command::Type, command::Back,
                             command::Drag, command::Press, command::Advance, command::Wait, command::Open,
                             command::Push, command::Resign, command::Background,
                             command::Activate, command::Screenshot, command::Tree, command::Expect,
                             command::Quit>;

}  // namespace sim
