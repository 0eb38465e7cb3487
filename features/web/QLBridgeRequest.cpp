/*
 * Turns a bridge address into calls and vets what an "openBrowser" call may open. readInto strips
 * the prefix, splits name from query and adds one call, or for a cmdQueue batch unescapes its list
 * and reads each item one level deeper. All levels fill one request, so the call bound spans
 * nested batches and a false return stops every level.
 */
#include "features/web/QLBridgeRequest.h"

#include "fnd/Text.h"
#include "fnd/Url.h"

namespace {

// False once the request's calls reached their bound: nothing more is read.
bool readInto(QLBridgeRequest& request, const std::string& url, int depth) {
  // Non-bridge items in a batch are skipped; reading goes on.
  if (url.rfind(QLBridgeRequest::kPrefix, 0) != 0) return true;
  auto add = [&request](std::string method, QLBridgeParams params) {
    // With 10 calls held, an eleventh is dropped and reading stops.
    if (request.calls.size() == static_cast<std::size_t>(QLBridgeRequest::kMaxCallsPerBatch)) {
      request.droppedCalls = true;
      return false;
    }
    request.calls.push_back({std::move(method), std::move(params)});
    return true;
  };
  const std::string rest = fnd::replaceAll(url, QLBridgeRequest::kPrefix, "");
  auto question = rest.find('?');
  // No "?" leaves params nullopt, unlike "name?", which gives an empty map.
  if (question == std::string::npos) return add(rest, std::nullopt);
  std::string name = rest.substr(0, question);
  std::string query = rest.substr(question + 1);
  std::map<std::string, std::string> params;
  if (!query.empty()) {
    for (const auto& pair : fnd::split(query, "&")) {
      auto parts = fnd::split(pair, "=");
      // A pair without "=" says nothing; pages never send one.
      if (parts.size() < 2) continue;
      params[parts[0]] = parts[1];
    }
  }
  if (name != "cmdQueue") return add(name, std::move(params));
  // Depth 0 is the outer request, so a batch at depth 8 is dropped whole while reading goes on.
  if (depth >= QLBridgeRequest::kMaxBatchDepth) {
    request.droppedDeepBatch = true;
    return true;
  }
  auto list = fnd::percentDecode(params["cmdQueue"]);
  if (!list) return true;
  for (const char* mark : {"[", "]", "'"}) *list = fnd::replaceAll(*list, mark, "");
  for (auto item : fnd::split(*list, ",")) {
    // Items of a batch are escaped once more than the batch itself.
    if (item.rfind(QLBridgeRequest::kPrefix, 0) != 0) {
      auto decoded = fnd::percentDecode(item);
      if (!decoded) continue;
      item = *decoded;
    }
    if (!readInto(request, item, depth + 1)) return false;
  }
  return true;
}

}  // namespace

std::optional<QLBridgeRequest> QLBridgeRequest::read(const std::string& url) {
  if (url.rfind(kPrefix, 0) != 0) return std::nullopt;
  QLBridgeRequest request;
  // Its result is ignored; drops show in the request's flags.
  readInto(request, url, 0);
  return request;
}

std::optional<std::string> QLBridgeRequest::webPageToOpen(const QLBridgeParams& params) {
  if (!params) return std::nullopt;
  auto it = params->find("url");
  if (it == params->end() || it->second.empty()) return std::nullopt;
  auto text = fnd::percentDecode(it->second);
  auto url = text ? fnd::Url::parse(*text) : std::nullopt;
  if (!url || url->host().empty()) return std::nullopt;
  // Schemes are case-insensitive: "HTTPS://" is a web address too.
  const std::string scheme = fnd::lowercased(url->scheme());
  if (scheme != "http" && scheme != "https") return std::nullopt;
  return url->absoluteString();
}
