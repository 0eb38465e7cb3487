/*
 * Builds the request's loading dictionary from this parameter's types and its view.
 */
#include "core/net/QLLoadParameter.h"

SimRequest::LoadingDic QLLoadParameter::toDictionary() const {
  return SimRequest::LoadingDic{requestType_, inView_.lock(), cacheType_};
}
