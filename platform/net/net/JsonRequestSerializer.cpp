/*
 * Builds an HttpRequest from a method, URL and JSON parameters, copying the serializer's timeout
 * and body limit: GET, HEAD and DELETE carry the parameters in the URL's query, other methods as a
 * JSON body.
 */
#include "net/JsonRequestSerializer.h"

#include <nlohmann/json.hpp>

#include "net/QueryString.h"

namespace net {

std::string JsonRequestSerializer::bodyText(const fnd::Json& parameters) {
  // Invalid UTF-8 in a text is replaced rather than thrown on, so a body always goes out.
  return parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpRequest JsonRequestSerializer::requestWithMethod(const std::string& method,
                                                     const std::string& url,
                                                     const fnd::Json& parameters) const {
  HttpRequest request;
  request.method = method;
  request.url = url;
  request.timeout = timeout_;
  request.maxBodyBytes = maxBodyBytes_;
  // An empty query leaves the URL as is; otherwise a URL already holding '?' gets "&" plus the
  // query, any other URL "?". Null parameters on other methods send neither body nor Content-Type.
  if (method == "GET" || method == "HEAD" || method == "DELETE") {
    std::string query = queryString(parameters);
    if (!query.empty()) request.url += (url.find('?') == std::string::npos ? "?" : "&") + query;
  } else if (!parameters.is_null()) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = bodyText(parameters);
  }
  return request;
}

}  // namespace net
