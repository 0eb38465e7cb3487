#include "tools/demo-server/DemoReply.h"

#include <nlohmann/json.hpp>

namespace {

// Compact, and UTF-8 as it is: the app reads Chinese texts from the envelope.
std::string write(const fnd::Json& envelope) {
  return envelope.dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

}  // namespace

DemoReply DemoReply::ok(const fnd::Json& data) {
  return {200, write({{"code", kSuccess}, {"msg", "success"}, {"data", data}})};
}

DemoReply DemoReply::error(int code, const std::string& msg) {
  return {200, write({{"code", code}, {"msg", msg}})};
}
