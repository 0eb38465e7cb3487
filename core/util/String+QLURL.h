#pragma once
#include <optional>
#include <string>

#include "fnd/Url.h"

// The URL of the text: as written when it is valid, else after escaping what a URL may not
// hold (spaces, non-ASCII); nothing for an empty text.
std::optional<fnd::Url> ql_toURL(const std::string& text);
// Everything but letters, digits and "-_.~" percent-escaped in UTF-8.
std::string URLEncodedString(const std::string& text);
// Every "%" with two hex digits replaced by its byte; nothing when the result is not UTF-8.
std::optional<std::string> URLDecodedString(const std::string& text);
