/*
 * Compares two URLs by scheme, host and path only, refusing either one without a scheme or an
 * authority.
 */
#include "core/util/Url+QLURL.h"

bool hasSameTrunkWithURL(const fnd::Url& url, const fnd::Url& other) {
  if (url.scheme().empty() || other.scheme().empty()) return false;
  if (!url.hasAuthority() || !other.hasAuthority()) return false;
  return url.scheme() == other.scheme() && url.host() == other.host() &&
         url.path() == other.path();
}
