/*
 * Builds the HTTP client's error values: a fixed domain, the numeric code, a description and a
 * userInfo object that holds the URL. When the caller passes no description, a built-in text is
 * chosen by code, and a code without one falls back to "unknown error".
 */
#include "net/NetError.h"

namespace net {
namespace {

// The switch names each enumerator, so the final return covers kErrorUnknown and any number cast
// to NetErrorCode outside the enum.
const char* defaultDescription(NetErrorCode code) {
  switch (code) {
    case kErrorCancelled: return "cancelled";
    case kErrorBadURL: return "unsupported URL";
    case kErrorTimedOut: return "The request timed out.";
    case kErrorUnsupportedURL: return "unsupported URL";
    case kErrorCannotFindHost: return "A server with the specified hostname could not be found.";
    case kErrorCannotConnectToHost: return "Could not connect to the server.";
    case kErrorNetworkConnectionLost: return "The network connection was lost.";
    case kErrorTooManyRedirects: return "too many HTTP redirects";
    case kErrorNotConnectedToInternet: return "The Internet connection appears to be offline.";
    case kErrorBadServerResponse: return "Request failed: bad status";
    case kErrorCannotDecodeContentData: return "Request failed: unacceptable content-type";
    case kErrorCannotParseResponse: return "The data couldn't be read because it isn't in the correct format.";
    case kErrorDataLengthExceedsMaximum: return "resource exceeds maximum size";
    case kErrorSecureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case kErrorServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case kErrorCannotCreateFile: return "cannot create file";
    case kErrorCannotWriteToFile: return "cannot write file";
    case kErrorUnknown: break;
  }
  return "unknown error";
}

}  // namespace

fnd::Error makeNetError(NetErrorCode code, const std::string& url, std::string description) {
  fnd::Error error;
  error.domain = kNetErrorDomain;
  error.code = code;
  // An empty description means the default; e.g. makeNetError(kErrorTimedOut, url) gets "The
  // request timed out.".
  error.description = description.empty() ? defaultDescription(code) : std::move(description);
  // userInfo is an object even without a URL, so callers such as validate() can add keys to it
  // directly.
  error.userInfo = fnd::Json::object();
  // An empty url adds no key at all rather than an empty string.
  if (!url.empty()) error.userInfo[kErrorURLKey] = url;
  return error;
}

}  // namespace net
