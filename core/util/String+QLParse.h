#pragma once
#include <string>

#include "fnd/Json.h"

// "key=value" of each entry, joined by "&", nothing escaped; null values are left out.
std::string urlParameterFormatStringWithDictionary(const fnd::Json& dictionary);
// The "key=value" pieces of a "&"-joined text as an object of texts: split at the first
// "=", pieces without one skipped, nothing decoded, later keys winning.
fnd::Json dictionaryByParseInURLParameterFormat(const std::string& text);
