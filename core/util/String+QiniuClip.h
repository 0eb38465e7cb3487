#pragma once
#include <string>

// The content CDN whose pictures can be asked for resized.
inline constexpr const char* kQLContentCDNDomain = "cdn.quillor.example";

// The address of the CDN picture resized to `width` points of a scale-2 screen at
// `quality`; other addresses unchanged.
std::string imageURLStringWithWidth(const std::string& text, int width, int quality);
