#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tools/demo-server/DemoReply.h"
#include "tools/demo-server/DemoRequest.h"

// Decides whether a request comes from the app: the query is signed with the query salt,
// a POST's body with the body salt, and the common parameters are all there. It works from
// the texts as received, not from a signer of its own, so a client that signs differently
// from what it sends is caught.
class RequestVerifier {
 public:
  RequestVerifier(std::string querySalt, std::string bodySalt);

  struct Refusal {
    DemoReply reply;
    std::string reason;  // for the server's log only; the client gets the reply
  };
  // nullopt when the request may be served.
  std::optional<Refusal> check(const DemoRequest& request) const;

  // The query text the app signed: the raw pairs without "vqparam". nullopt when the pairs
  // are not in strictly ascending key order, which the app always writes.
  static std::optional<std::string> signedQueryText(const DemoRequest& request);
  // The body text the app signed: the raw body with its signature entry cut out, where the
  // app's writer puts it (after a comma, else before one). nullopt when it is not there.
  static std::optional<std::string> signedBodyText(std::string_view rawBody,
                                                   std::string_view signature);

  // The parameters every request of the app carries (those it may leave out, "platform",
  // "channel" and "token", are not among them).
  static constexpr std::array<std::string_view, 9> kCommonParameters = {
      "source",      "version",  "appVersion",    "buildVersion", "appName",
      "packageName", "deviceId", "deviceVersion", "deviceType"};

 private:
  // Why the request is refused, for the server's log; empty when it is not.
  std::string querySignatureProblem(const DemoRequest& request) const;
  std::string bodySignatureProblem(const DemoRequest& request) const;

  std::string querySalt_;
  std::string bodySalt_;
};
