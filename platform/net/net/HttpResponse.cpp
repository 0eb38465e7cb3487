/*
 * Derives a response's bare media type from its Content-Type header.
 */
#include "net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace net {

std::string HttpResponse::mimeType() const {
  std::string type = header("Content-Type");
  // With no ';', find gives npos and substr keeps the whole text; " Text/HTML ; charset=utf-8"
  // ends as "text/html", and a missing header as "".
  type = type.substr(0, type.find(';'));
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
  type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type;
}

}  // namespace net
