/*
 * Writes a model to JSON through its class's property list and reads models back through
 * ModelClass::modelFromJson. An archive pairs the class name with those values, and unarchive
 * accepts it only for a class of the same name. Unparsable or mistyped input gives null or an
 * empty list rather than throwing.
 */
#include "modelmapper/Model.h"

#include <nlohmann/json.hpp>

namespace modelmapper {

namespace {
constexpr const char* kArchiveClassKey = "class";
constexpr const char* kArchiveValuesKey = "values";
}  // namespace

fnd::Json Model::toJson() const {
  fnd::Json out = fnd::Json::object();
  for (const auto& p : modelClass().properties()) {
    // Non-scalar properties without a value are left out, and any property that reads as null is
    // dropped as well.
    if (!p.scalar && !p.hasValue(*this)) continue;
    fnd::Json value = p.read(*this);
    if (!value.is_null()) out[p.key] = std::move(value);
  }
  return out;
}

std::string Model::toJsonText() const {
  // Gives compact output; invalid UTF-8 in strings is replaced instead of making dump throw.
  return toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Model::description() const {
  return "<" + modelClass().name() + "> " +
         toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

fnd::Json Model::archive() const {
  return {{kArchiveClassKey, modelClass().name()}, {kArchiveValuesKey, toJson()}};
}

bool Model::hasValue(std::string_view name) const {
  const Property* p = modelClass().property(name);
  return p && p->hasValue(*this);
}

std::shared_ptr<Model> modelFromJsonText(const ModelClass& modelClass, std::string_view text) {
  fnd::Json parsed = fnd::Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return nullptr;
  return modelClass.modelFromJson(parsed);
}

std::vector<std::shared_ptr<Model>> modelsFromJson(const ModelClass& modelClass,
                                                   const fnd::Json& array) {
  const fnd::Json* elements = &array;
  fnd::Json parsed;
  // A JSON array passed as a string of its text is parsed first; text that does not parse is
  // discarded and yields an empty list below.
  if (array.is_string()) {
    parsed = fnd::Json::parse(array.get_ref<const std::string&>(), nullptr, false);
    elements = &parsed;
  }
  std::vector<std::shared_ptr<Model>> out;
  if (!elements->is_array()) return out;
  out.reserve(elements->size());
  for (const auto& element : *elements) {
    if (auto model = modelClass.modelFromJson(element)) out.push_back(std::move(model));
  }
  return out;
}

std::shared_ptr<Model> unarchive(const ModelClass& modelClass, const fnd::Json& archive) {
  if (!archive.is_object()) return nullptr;
  auto cls = archive.find(kArchiveClassKey);
  auto values = archive.find(kArchiveValuesKey);
  if (cls == archive.end() || values == archive.end() || *cls != modelClass.name()) return nullptr;
  return modelClass.modelFromJson(*values);
}

}  // namespace modelmapper
