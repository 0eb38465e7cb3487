#include "core/util/String+QiniuClip.h"

std::string imageURLStringWithWidth(const std::string& text, int width, int quality) {
  if (text.find(kQLContentCDNDomain) == std::string::npos) return text;
  return text + "?imageView/1/w/" + std::to_string(width * 2) + "/q/" + std::to_string(quality);
}
