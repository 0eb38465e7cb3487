#pragma once
#include <string>

#include "net/HttpRequest.h"

namespace net {

// The answer to an HttpRequest, as far as it arrived.
struct HttpResponse {
  long statusCode = 0;
  // The URL that answered, after redirects.
  std::string url;
  HttpHeaders headers;
  // Empty for downloads, whose body went to the file.
  std::string body;
  // For downloads: the temporary file that holds the body. Whoever takes the response moves
  // it into place or removes it; the transport removes it itself only when it fails.
  std::string downloadedFile;

  std::string header(const std::string& name) const { return headerValue(headers, name); }
  // The content type without parameters, in lower case ("application/json").
  std::string mimeType() const;
};

}  // namespace net
