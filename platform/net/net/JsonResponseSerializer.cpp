/*
 * Checks an HTTP response against an inclusive status range and a set of accepted MIME types, then
 * parses its JSON body. parse() runs validate() first, so a rejected status or content type comes
 * back as a net error before the body is read. Each error carries the response URL and the status
 * code in its userInfo.
 */
#include "net/JsonResponseSerializer.h"

#include <nlohmann/json.hpp>

#include "net/JsonBodyParser.h"
#include "net/NetError.h"

namespace net {

// The three JSON content types accepted until setAcceptableContentTypes replaces them.
JsonResponseSerializer::JsonResponseSerializer()
    : contentTypes_{"application/json", "text/json", "text/javascript"} {}

void JsonResponseSerializer::setAcceptableStatusCodes(long minimum, long maximum) {
  minStatus_ = minimum;
  maxStatus_ = maximum;
}

fnd::OptionalError JsonResponseSerializer::validate(const HttpResponse& response) const {
  if (response.statusCode < minStatus_ || response.statusCode > maxStatus_) {
    auto error = makeNetError(kErrorBadServerResponse, response.url,
                              "Request failed: status " + std::to_string(response.statusCode));
    error.userInfo[kErrorStatusCodeKey] = response.statusCode;
    return error;
  }
  // An empty body skips the content-type check, so a reply with no content passes whatever its
  // type; the raw Content-Type header is stored in the error separately from the compared
  // mimeType().
  if (!response.body.empty() && !contentTypes_.count(response.mimeType())) {
    auto error = makeNetError(kErrorCannotDecodeContentData, response.url,
                              "Request failed: unacceptable content-type: " + response.mimeType());
    error.userInfo[kErrorStatusCodeKey] = response.statusCode;
    error.userInfo[kErrorContentTypeKey] = response.header("Content-Type");
    return error;
  }
  return std::nullopt;
}

fnd::OptionalError JsonResponseSerializer::parse(const HttpResponse& response, fnd::Json& object) const {
  // Reset first so that every error path and the blank-body path leave null in `object`.
  object = nullptr;
  if (auto error = validate(response)) return error;
  // A body made only of spaces, tabs, CR or LF (or no body at all) counts as no content: success,
  // with `object` still null.
  if (response.body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  if (!JsonBodyParser::parse(response.body, object)) return makeNetError(kErrorCannotParseResponse, response.url);
  return std::nullopt;
}

}  // namespace net
