#include "net/JsonResponseSerializer.h"

#include <nlohmann/json.hpp>

#include "fnd/JsonDepth.h"
#include "net/NetError.h"

namespace net {
namespace {

// Builds the value as Json::parse() does and refuses, as it goes, a document nested deeper than
// kMaxJsonDepth: a scan of its own would walk every reply's text twice.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<fnd::Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<fnd::Json>;
  explicit DepthLimitedBuilder(fnd::Json& result) : Base(result, false) {}

  bool start_object(std::size_t elements) { return deeper() && Base::start_object(elements); }
  bool start_array(std::size_t elements) { return deeper() && Base::start_array(elements); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

 private:
  bool deeper() { return ++depth_ <= fnd::kMaxJsonDepth; }
  int depth_ = 0;
};

}  // namespace

JsonResponseSerializer::JsonResponseSerializer()
    : contentTypes_{"application/json", "text/json", "text/javascript"} {}

void JsonResponseSerializer::setAcceptableStatusCodes(long minimum, long maximum) {
  minStatus_ = minimum;
  maxStatus_ = maximum;
}

fnd::OptionalError JsonResponseSerializer::validate(const HttpResponse& response) const {
  if (response.statusCode < minStatus_ || response.statusCode > maxStatus_) {
    auto error = makeNetError(kErrorBadServerResponse, response.url,
                              "Request failed: status " + std::to_string(response.statusCode));
    error.userInfo[kErrorStatusCodeKey] = response.statusCode;
    return error;
  }
  if (!response.body.empty() && !contentTypes_.count(response.mimeType())) {
    auto error = makeNetError(kErrorCannotDecodeContentData, response.url,
                              "Request failed: unacceptable content-type: " + response.mimeType());
    error.userInfo[kErrorStatusCodeKey] = response.statusCode;
    error.userInfo[kErrorContentTypeKey] = response.header("Content-Type");
    return error;
  }
  return std::nullopt;
}

fnd::OptionalError JsonResponseSerializer::parse(const HttpResponse& response, fnd::Json& object) const {
  object = nullptr;
  if (auto error = validate(response)) return error;
  if (response.body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  // Deeper documents are refused as malformed: every later copy, comparison and log line of
  // the value would recurse once per level.
  DepthLimitedBuilder builder(object);
  if (!fnd::Json::sax_parse(response.body, &builder) || builder.is_errored()) {
    object = nullptr;
    return makeNetError(kErrorCannotParseResponse, response.url);
  }
  return std::nullopt;
}

}  // namespace net
