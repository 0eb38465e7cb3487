#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "fnd/Clock.h"

struct DemoFaultOnPath;

// A misbehaviour the demo server puts on one path, so the app's handling of slow, failing
// and broken replies can be tried against a real socket.
struct DemoFault {
  enum class Kind {
    Slow,       // answers normally after `delay`
    Code,       // answers the envelope {"code": serverCode, "msg": message}
    Malformed,  // answers text that is not JSON, labelled as JSON
    Drop,       // closes the connection without answering
    Status,     // answers a valid envelope with HTTP status `httpStatus`
  };

  Kind kind = Kind::Slow;
  fnd::Seconds delay{0};
  int serverCode = 0;
  std::string message;
  int httpStatus = 0;

  static DemoFault slow(fnd::Seconds delay);
  static DemoFault code(int serverCode, std::string message = {});
  static DemoFault malformed();
  static DemoFault drop();
  static DemoFault status(int httpStatus);

  // Reads "PATH=KIND" as written after --fault: KIND is slow:SECONDS, code:NNNNN[:msg],
  // malformed, drop or status:NNN. nullopt with the reason in `error` when it is not.
  static std::optional<DemoFaultOnPath> parse(std::string_view text, std::string& error);

  // The message of a code fault given without one.
  static constexpr const char* kDefaultMessage = "服务器繁忙，请稍后重试";
};

// A fault and the path it is put on, as read from the command line.
struct DemoFaultOnPath {
  std::string path;
  DemoFault fault;
};
