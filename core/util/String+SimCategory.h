#pragma once
#include <string>

// The text as one URL component: everything but ASCII letters, digits, "-", "_" and "."
// percent-escaped in UTF-8; "" when the text is not UTF-8.
std::string encodeURLWithEncoding(const std::string& text);
