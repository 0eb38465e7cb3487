/*
 * Turns a request's raw query and body into DemoRequest's parsed fields and refuses malformed
 * input with a reason. Each key and value goes through percentDecode, which undoes %XX escapes
 * only.
 */
#include "tools/demo-server/DemoRequest.h"

namespace {

// The value of one hex digit in either case, or -1 for any other character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two more characters. For "a%4", i is 1 and i + 2 is 3, which is not below the
    // size 3, so it fails.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hexValue(text[i + 1]);
    int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string DemoRequest::param(const std::string& key) const {
  auto it = query.find(key);
  return it == query.end() ? std::string() : it->second;
}

std::optional<DemoRequest> DemoRequest::parse(std::string method, std::string path,
                                              std::string rawQuery, std::string rawBody,
                                              std::string& error) {
  DemoRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.rawQuery = std::move(rawQuery);
  request.rawBody = std::move(rawBody);

  std::string_view rest = request.rawQuery;
  while (!rest.empty()) {
    std::size_t end = rest.find('&');
    std::string_view pair = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // A trailing '&', as in "a=1&", leaves rest empty after a separator and is refused, just as
    // the empty pair in "a=1&&b=2" is.
    if (pair.empty() || (end != std::string_view::npos && rest.empty())) {
      error = "empty query pair";
      return std::nullopt;
    }
    std::size_t equals = pair.find('=');
    auto key = percentDecode(pair.substr(0, equals));
    // A pair without '=' has an empty value: "flag" gives key "flag" and value "".
    auto value = percentDecode(equals == std::string_view::npos ? std::string_view()
                                                                : pair.substr(equals + 1));
    if (!key || !value || key->empty()) {
      error = "bad query pair: " + std::string(pair);
      return std::nullopt;
    }
    request.pairs.emplace_back(*key, *value);
    // pairs keeps repeated keys in order, while query keeps only the first value of a repeated
    // key, since emplace does not overwrite.
    request.query.emplace(*key, *value);
  }

  if (!request.rawBody.empty()) {
    // Parsing without exceptions marks bad JSON as discarded instead of throwing; an empty body
    // leaves body null.
    request.body = fnd::Json::parse(request.rawBody, nullptr, false);
    if (request.body.is_discarded()) {
      error = "body is not JSON";
      return std::nullopt;
    }
  }
  return request;
}
