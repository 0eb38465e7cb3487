#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fnd/Clock.h"

namespace net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The first header of that name, compared without case; "" when absent.
std::string headerValue(const HttpHeaders& headers, const std::string& name);

inline constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;

// One HTTP request as the transport sends it.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // Longest wait for the connection or for the next bytes. A request kept in memory also has
  // it as its deadline for the whole exchange, so a server dripping bytes cannot hold it open.
  fnd::Seconds timeout{60};
  // Longest body kept in memory, counted after decompression: a longer reply fails with
  // kErrorDataLengthExceedsMaximum instead of filling memory. Downloads to a file ignore it.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // Non-empty: the body is streamed into a new temporary file beside this path instead of
  // being kept in memory (see HttpResponse::downloadedFile).
  std::string downloadPath;

  std::string header(const std::string& name) const { return headerValue(headers, name); }
};

}  // namespace net
