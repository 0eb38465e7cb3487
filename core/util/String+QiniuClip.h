#pragma once
#include <string>

// The host of the content CDN whose pictures can be asked for resized (the settings'
// content CDN host).
std::string kQLContentCDNDomain();

// The address of the CDN picture resized to `width` points of a scale-2 screen at
// `quality`; other addresses, and every address while no CDN host is set, unchanged.
std::string imageURLStringWithWidth(const std::string& text, int width, int quality);
