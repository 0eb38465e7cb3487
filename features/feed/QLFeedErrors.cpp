/*
 * Builds the feed's refused-argument error in the business domain with code 1.
 */
#include "features/feed/QLFeedErrors.h"

#include "core/net/QLCommonRequest.h"
#include "core/util/Error+QLAdditions.h"

fnd::Error ql_feedArgumentError(const std::string& description) {
  return errorWithDomain(kQLBusinessErrorDomain, 1, description);
}
