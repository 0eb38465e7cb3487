#pragma once
#include <string>

#include "fnd/Error.h"

namespace net {

// Failures of the HTTP client, with the phone's URL-loading codes so that callers that
// compare codes (time-out, no connection) read the same numbers.
inline constexpr const char* kNetErrorDomain = "NSURLErrorDomain";

enum NetErrorCode : long {
  kErrorUnknown = -1,
  kErrorCancelled = -999,
  kErrorBadURL = -1000,
  kErrorTimedOut = -1001,
  kErrorUnsupportedURL = -1002,
  kErrorCannotFindHost = -1003,
  kErrorCannotConnectToHost = -1004,
  kErrorNetworkConnectionLost = -1005,
  kErrorTooManyRedirects = -1007,
  kErrorNotConnectedToInternet = -1009,
  // The status code is outside the accepted range.
  kErrorBadServerResponse = -1011,
  // The content type is not one of the accepted ones.
  kErrorCannotDecodeContentData = -1016,
  // The body is not JSON.
  kErrorCannotParseResponse = -1017,
  // The reply is longer than the request allows.
  kErrorDataLengthExceedsMaximum = -1103,
  kErrorSecureConnectionFailed = -1200,
  kErrorServerCertificateUntrusted = -1202,
  kErrorCannotCreateFile = -3000,
  kErrorCannotWriteToFile = -3003,
};

// User-info keys of the errors above.
inline constexpr const char* kErrorURLKey = "url";
inline constexpr const char* kErrorStatusCodeKey = "statusCode";
inline constexpr const char* kErrorContentTypeKey = "contentType";

fnd::Error makeNetError(NetErrorCode code, const std::string& url, std::string description = {});

}  // namespace net
