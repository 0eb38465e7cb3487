/*
 * Checks a request's signatures against the texts as they arrived. signedQueryText rebuilds the
 * signed query from the raw query string, and signedBodyText cuts the signature entry out of the
 * raw body. Each text gets its salt appended, is hashed with fnd::md5Hex and is compared by
 * sameSignature. check runs the POST body-shape test, then the query signature, then the body
 * signature for POSTs only, then the common parameters, and returns the first refusal.
 */
#include "tools/demo-server/RequestVerifier.h"

#include "fnd/Digest.h"

namespace {

constexpr std::string_view kSignatureKey = "vqparam";

// Compares without stopping at the first difference, so the time taken tells nothing
// about how much of a guessed signature was right.
bool sameSignature(std::string_view a, std::string_view b) {
  // A length mismatch returns at once; only strings of equal length are compared without an early
  // exit.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

}  // namespace

RequestVerifier::RequestVerifier(std::string querySalt, std::string bodySalt)
    : querySalt_(std::move(querySalt)), bodySalt_(std::move(bodySalt)) {}

std::optional<std::string> RequestVerifier::signedQueryText(const DemoRequest& request) {
  // Equal neighbouring keys fail too, so a repeated key gives nullopt: keys "a", "b", "b" are
  // refused.
  for (std::size_t i = 1; i < request.pairs.size(); ++i) {
    if (!(request.pairs[i - 1].first < request.pairs[i].first)) return std::nullopt;
  }
  // The raw pairs line up one to one with the parsed ones.
  std::string text;
  std::string_view rest = request.rawQuery;
  // Takes one '&'-separated raw piece for each parsed pair and keeps the piece as sent, so the
  // client's own escaping is what gets hashed. A raw query of "a=1&vqparam=X&z=%20" gives
  // "a=1&z=%20".
  for (const auto& [key, value] : request.pairs) {
    std::size_t end = rest.find('&');
    std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (key == kSignatureKey) continue;
    if (!text.empty()) text += '&';
    text += raw;
  }
  return text;
}

std::optional<std::string> RequestVerifier::signedBodyText(std::string_view rawBody,
                                                           std::string_view signature) {
  // Looks for the exact text "vqparam":"SIG" with no spaces, first after a comma, else before one.
  // Erasing entry.size() + 1 characters removes that comma too, so {"a":1,"vqparam":"S"} gives
  // {"a":1}. A body whose only entry is the signature has no comma either way and yields nullopt.
  const std::string entry =
      "\"" + std::string(kSignatureKey) + "\":\"" + std::string(signature) + "\"";
  std::string text(rawBody);
  if (auto at = text.find("," + entry); at != std::string::npos) {
    return text.erase(at, entry.size() + 1);
  }
  if (auto at = text.find(entry + ","); at != std::string::npos) {
    return text.erase(at, entry.size() + 1);
  }
  return std::nullopt;
}

std::string RequestVerifier::querySignatureProblem(const DemoRequest& request) const {
  auto signature = request.query.find(std::string(kSignatureKey));
  if (signature == request.query.end()) return "query has no vqparam";
  auto signedText = signedQueryText(request);
  if (!signedText) return "query pairs are not in ascending key order";
  if (!sameSignature(signature->second, fnd::md5Hex(*signedText + querySalt_, true))) {
    return "query signature does not match";
  }
  return {};
}

std::string RequestVerifier::bodySignatureProblem(const DemoRequest& request) const {
  auto signature = request.body.find(kSignatureKey);
  if (signature == request.body.end() || !signature->is_string()) return "body has no vqparam";
  const auto& text = signature->get_ref<const std::string&>();
  auto signedText = signedBodyText(request.rawBody, text);
  if (!signedText) return "body signature entry is not where the app writes it";
  if (!sameSignature(text, fnd::md5Hex(*signedText + bodySalt_, true))) {
    return "body signature does not match";
  }
  return {};
}

std::optional<RequestVerifier::Refusal> RequestVerifier::check(const DemoRequest& request) const {
  // Checked before the signatures, so a POST whose body is not a JSON object is reported as bad
  // parameters rather than as a bad signature.
  if (request.method == "POST" && !request.body.is_object()) {
    return Refusal{DemoReply::error(DemoReply::kBadParameters, "参数错误"),
                   "POST body is not a JSON object"};
  }
  std::string problem = querySignatureProblem(request);
  // The body is checked only when the query passed, so the logged reason names the first problem
  // found.
  if (problem.empty() && request.method == "POST") problem = bodySignatureProblem(request);
  if (!problem.empty()) {
    return Refusal{DemoReply::error(DemoReply::kBadSignature, "签名错误"), problem};
  }
  // Presence is checked last: a request that lacks a parameter and is also wrongly signed is
  // refused for its signature.
  for (std::string_view name : kCommonParameters) {
    if (!request.query.count(std::string(name))) {
      return Refusal{DemoReply::error(DemoReply::kBadParameters, "缺少参数 " + std::string(name)),
                     "query has no " + std::string(name)};
    }
  }
  return std::nullopt;
}
