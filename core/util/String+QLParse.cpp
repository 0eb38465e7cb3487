/*
 * Converts between a JSON object and "key=value&..." text in both directions, with no escaping
 * either way.
 */
#include "core/util/String+QLParse.h"

#include <nlohmann/json.hpp>

#include "core/util/Number+QLAdditions.h"
#include "fnd/Text.h"

// Strings go in as they are, other primitives through toString, and arrays or objects as their
// JSON dump; anything but an object gives "".
std::string urlParameterFormatStringWithDictionary(const fnd::Json& dictionary) {
  std::string text;
  if (!dictionary.is_object()) return text;
  for (const auto& [key, value] : dictionary.items()) {
    if (value.is_null()) continue;
    if (!text.empty()) text += "&";
    text += key + "=" + (value.is_string() ? value.get<std::string>()
                         : value.is_primitive() ? toString(value)
                                                : value.dump());
  }
  return text;
}

fnd::Json dictionaryByParseInURLParameterFormat(const std::string& text) {
  fnd::Json entries = fnd::Json::object();
  for (const auto& piece : fnd::split(text, "&")) {
    auto equals = piece.find('=');
    if (equals == std::string::npos) continue;
    entries[piece.substr(0, equals)] = piece.substr(equals + 1);
  }
  return entries;
}
