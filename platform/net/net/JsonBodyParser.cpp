#include "net/JsonBodyParser.h"

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <tuple>
#include <utility>

#include "fnd/JsonDepth.h"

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

// A parser keeps buffers as large as the biggest body it read: one a thread is kept for
// bodies up to this size, a bigger body gets a parser of its own that goes with it.
constexpr std::size_t kReusedParserBytes = 64 * 1024;

// Turns simdjson's document into nlohmann's value. Gives up (false) where the two parsers
// could differ.
class ValueBuilder {
 public:
  explicit ValueBuilder(std::string_view text) : text_(text) {}

  // `depth`: how many arrays and objects enclose `element`.
  bool build(simdjson::dom::element element, fnd::Json& out, int depth) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
      case Type::ARRAY: {
        if (depth >= fnd::kMaxJsonDepth) return false;
        simdjson::dom::array items;
        if (element.get_array().get(items)) return false;
        out = fnd::Json::array();
        auto& array = *out.get_ptr<fnd::Json::array_t*>();
        array.reserve(items.size());
        for (simdjson::dom::element item : items) {
          array.emplace_back();
          if (!build(item, array.back(), depth + 1)) return false;
        }
        return true;
      }
      case Type::OBJECT: {
        if (depth >= fnd::kMaxJsonDepth) return false;
        out = fnd::Json::object();
        auto& members = *out.get_ptr<fnd::Json::object_t*>();
        simdjson::dom::object fields;
        if (element.get_object().get(fields)) return false;
        for (simdjson::dom::key_value_pair field : fields) {
          // Servers write keys in order, so the end is nearly always the place. A key met
          // again takes the later value, as nlohmann's parser does.
          auto at = members.emplace_hint(members.end(), std::piecewise_construct,
                                         std::forward_as_tuple(field.key), std::forward_as_tuple());
          if (!build(field.value, at->second, depth + 1)) return false;
        }
        return true;
      }
      case Type::INT64: {
        const std::int64_t number = element.get_int64().value_unsafe();
        if (number < 0) {
          out = static_cast<fnd::Json::number_integer_t>(number);
        } else {
          // simdjson reads "-0" as 0, nlohmann as a signed 0.
          if (number == 0 && hasNegativeZero()) return false;
          out = static_cast<fnd::Json::number_unsigned_t>(number);
        }
        return true;
      }
      case Type::UINT64:
        out = static_cast<fnd::Json::number_unsigned_t>(element.get_uint64().value_unsafe());
        return true;
      case Type::DOUBLE:
        out = static_cast<fnd::Json::number_float_t>(element.get_double().value_unsafe());
        return true;
      case Type::STRING: {
        const std::string_view text = element.get_string().value_unsafe();
        out = fnd::Json::string_t(text.data(), text.size());
        return true;
      }
      case Type::BOOL:
        out = element.get_bool().value_unsafe();
        return true;
      case Type::NULL_VALUE:
        out = nullptr;
        return true;
    }
    return false;
  }

 private:
  // Whether the text has a "-0" that may be the whole integer, strings included: the document
  // keeps no place in the text, so a "-0" in a string counts too (the slower parser then reads it).
  bool hasNegativeZero() {
    if (!negativeZero_) {
      negativeZero_ = false;
      for (auto at = text_.find("-0"); at != std::string_view::npos; at = text_.find("-0", at + 1)) {
        const char next = at + 2 < text_.size() ? text_[at + 2] : ' ';
        if (!(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E') {
          negativeZero_ = true;
          break;
        }
      }
    }
    return *negativeZero_;
  }

  std::string_view text_;
  std::optional<bool> negativeZero_;
};

bool readWith(simdjson::dom::parser& parser, const std::string& body, fnd::Json& value) {
  simdjson::dom::element root;
  // simdjson reads a little past the text: the string's spare room serves when there is
  // enough, else it reads a padded copy.
  if (parser.parse(body).get(root)) return false;
  return ValueBuilder(body).build(root, value, 0);
}

}  // namespace

bool JsonBodyParser::parse(const std::string& body, fnd::Json& value) {
  return parseFast(body, value) || parseReference(body, value);
}

bool JsonBodyParser::parseFast(const std::string& body, fnd::Json& value) {
  value = nullptr;
  bool read = false;
  if (body.size() <= kReusedParserBytes) {
    thread_local simdjson::dom::parser parser;
    read = readWith(parser, body, value);
  } else {
    simdjson::dom::parser parser;
    read = readWith(parser, body, value);
  }
  if (!read) value = nullptr;
  return read;
}

bool JsonBodyParser::parseReference(std::string_view body, fnd::Json& value) {
  value = nullptr;
  // Deeper documents are refused as malformed: every later copy, comparison and log line of
  // the value would recurse once per level.
  DepthLimitedBuilder builder(value);
  if (!fnd::Json::sax_parse(body, &builder) || builder.is_errored()) {
    value = nullptr;
    return false;
  }
  return true;
}

}  // namespace net
