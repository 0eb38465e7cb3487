#pragma once
#include <string>

// A mobile number: "1" and ten more digits, any of which may be masked as "*".
bool isMobilePhoneNumber(const std::string& text);
