#pragma once
#include <string>

#include "fnd/Json.h"

// What the demo server answers: the app's reply envelope as JSON text, and the HTTP status
// it goes out with. Envelope failures travel with HTTP 200, as the app expects.
struct DemoReply {
  // Codes of the envelope. 99999 is success; the app itself uses 10001 for a malformed
  // reply and acts on 10005 and 20003, so the server's own refusals stay clear of those.
  static constexpr int kSuccess = 99999;
  static constexpr int kInternalError = 10000;
  static constexpr int kBadSignature = 10002;
  static constexpr int kBadParameters = 10003;
  static constexpr int kUnknownPath = 10004;

  int status = 200;
  std::string body;

  // {"code": 99999, "msg": "success", "data": data}
  static DemoReply ok(const fnd::Json& data);
  // {"code": code, "msg": msg}
  static DemoReply error(int code, const std::string& msg);
};
