#pragma once
#include <string>
#include <utility>
#include <vector>

#include "fnd/Clock.h"

namespace net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The first header of that name, compared without case; "" when absent.
std::string headerValue(const HttpHeaders& headers, const std::string& name);

// One HTTP request as the transport sends it.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // Longest wait for the connection or for the next bytes, not for the whole exchange.
  fnd::Seconds timeout{60};
  // Non-empty: the body is streamed into a new temporary file beside this path instead of
  // being kept in memory (see HttpResponse::downloadedFile).
  std::string downloadPath;

  std::string header(const std::string& name) const { return headerValue(headers, name); }
};

}  // namespace net
