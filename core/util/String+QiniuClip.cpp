/*
 * Appends resize parameters to picture addresses containing the configured CDN host, doubling the
 * width: 100 points at quality 80 adds "?imageView/1/w/200/q/80".
 */
#include "core/util/String+QiniuClip.h"

#include "fnd/Settings.h"

std::string kQLContentCDNDomain() { return fnd::Settings::shared().contentCDNHost; }

std::string imageURLStringWithWidth(const std::string& text, int width, int quality) {
  const std::string host = kQLContentCDNDomain();
  if (host.empty() || text.find(host) == std::string::npos) return text;
  return text + "?imageView/1/w/" + std::to_string(width * 2) + "/q/" + std::to_string(quality);
}
