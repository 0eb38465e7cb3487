// A feed reply's payload, read as the feed's services read it: "hasMore", the loose count
// read, and the list mapped into each page's entries (statuses with their comments,
// comments, praises, new replies), each mapped back to a dictionary.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/util/QLCursorList.h"
#include "features/feed/QLCommentModel.h"
#include "features/feed/QLFeedPayload.h"
#include "features/feed/QLFeedStatusModel.h"
#include "features/feed/QLNewMessageModel.h"
#include "features/feed/QLPraiseModel.h"
#include "fnd/Json.h"
#include "fnd/JsonDepth.h"

namespace {

template <class Model>
void mapPage(const fnd::Json& list) {
  for (const auto& entry : QLBaseModel::arrayOfModelsFromDictionaries<Model>(list)) (void)entry->modelToDictionary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Replies this deep are refused before they reach a payload; the guard is tested elsewhere.
  if (fnd::jsonTextTooDeep(text)) return 0;
  const fnd::Json payload = fnd::Json::parse(text, nullptr, false);
  if (payload.is_discarded()) return 0;

  (void)ql_hasMore(payload);
  (void)ql_payloadInteger(payload, "unreadCount");
  const fnd::Json list = ql_payloadList(payload);
  mapPage<QLFeedStatusModel>(list);
  mapPage<QLCommentModel>(list);
  mapPage<QLPraiseModel>(list);
  mapPage<QLNewMessageModel>(list);
  return 0;
}
