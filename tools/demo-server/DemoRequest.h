#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fnd/Json.h"

// One request as the demo server received it: the raw texts the signatures cover, and the
// same values parsed for the path handlers.
struct DemoRequest {
  std::string method;  // "GET" or "POST"
  std::string path;
  std::string rawQuery;  // without the "?"
  std::string rawBody;
  // The query's pairs in the order sent, unescaped ("vqparam" among them).
  std::vector<std::pair<std::string, std::string>> pairs;
  std::map<std::string, std::string> query;
  // The parsed JSON body; null when there is none.
  fnd::Json body;

  // The query value of `key`, or the empty text.
  std::string param(const std::string& key) const;

  // Splits and unescapes the query and parses a non-empty body. A broken escape, an empty
  // pair or a body that is not JSON gives nullopt, with the reason in `error`.
  static std::optional<DemoRequest> parse(std::string method, std::string path,
                                          std::string rawQuery, std::string rawBody,
                                          std::string& error);
};

// Undoes the app's query escaping (%XX only); nullopt for a broken escape.
std::optional<std::string> percentDecode(std::string_view text);
