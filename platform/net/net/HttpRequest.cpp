/*
 * Finds a header's value by scanning the pairs in order and comparing names byte by byte, ignoring
 * case.
 */
#include "net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace net {

std::string headerValue(const HttpHeaders& headers, const std::string& name) {
  auto sameName = [&](const std::string& key) {
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](char x, char y) {
             // The cast keeps bytes above 0x7F from reaching tolower as negative values.
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const auto& [key, value] : headers) {
    if (sameName(key)) return value;
  }
  return {};
}

}  // namespace net
