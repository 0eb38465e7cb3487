// The whole road of a reply's bytes: the serializer, the envelope hooks, the model mapping of
// the signed-in user, and the log's redaction of the reply and of the raw text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "fnd/Log.h"
#include "net/HttpResponse.h"
#include "net/JsonResponseSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fnd::LogCapture quiet;  // keeps the log off stderr, one input at a time
  net::HttpResponse response;
  response.statusCode = 200;
  response.url = "http://127.0.0.1/parent/user/login";
  response.headers.emplace_back("Content-Type", "application/json");
  response.body.assign(reinterpret_cast<const char*>(data), size);

  (void)fnd::redactedText(response.body);
  net::JsonResponseSerializer serializer;
  fnd::Json object;
  if (serializer.parse(response, object)) return 0;

  // The logged head is the whole redacted text's head, whatever the reply.
  const std::string whole = fnd::redacted(object);
  for (std::size_t limit : {std::size_t{0}, std::size_t{7}, std::size_t{4097}}) {
    if (fnd::redactedHead(object, limit).text != whole.substr(0, limit)) std::abort();
  }
  auto request = std::make_shared<QLCommonRequest>();
  (void)QLCommonRequest::codeOfReply(object);
  if (request->isSuccessJsonForJsonDict(object)) {
    fnd::Json payload = request->handleSuccessJson(object);
    if (auto user = QLBaseModel::modelWithJson<QLUser>(payload)) (void)user->modelToDictionary();
  } else if (request->isValidateJsonForJsonDict(object)) {
    (void)QLCommonRequest::msgOfError(request->errorForValidateJson(object));
  }
  return 0;
}
