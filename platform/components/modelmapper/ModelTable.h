#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fnd/Json.h"
#include "modelmapper/Model.h"
#include "modelmapper/ModelClass.h"

namespace modelmapper {

namespace detail {

// Loose conversions of JSON values, as servers send numbers as text and flags as numbers.
std::optional<std::string> toText(const fnd::Json& value);
std::optional<std::int64_t> toInteger(const fnd::Json& value);
std::optional<double> toDouble(const fnd::Json& value);
std::optional<bool> toFlag(const fnd::Json& value);

template <class T>
struct Codec;

template <>
struct Codec<std::string> {
  static constexpr bool scalar = false;
  static std::optional<std::string> decode(const fnd::Json& v) { return toText(v); }
  static fnd::Json encode(const std::string& v) { return v; }
};
template <>
struct Codec<std::int64_t> {
  static constexpr bool scalar = true;
  static std::optional<std::int64_t> decode(const fnd::Json& v) { return toInteger(v); }
  static fnd::Json encode(std::int64_t v) { return v; }
};
template <>
struct Codec<double> {
  static constexpr bool scalar = true;
  static std::optional<double> decode(const fnd::Json& v) { return toDouble(v); }
  static fnd::Json encode(double v) { return v; }
};
template <>
struct Codec<bool> {
  static constexpr bool scalar = true;
  static std::optional<bool> decode(const fnd::Json& v) { return toFlag(v); }
  static fnd::Json encode(bool v) { return v; }
};
// Any JSON value (a free-form payload).
template <>
struct Codec<fnd::Json> {
  static constexpr bool scalar = false;
  static std::optional<fnd::Json> decode(const fnd::Json& v) {
    return v.is_null() ? std::nullopt : std::optional<fnd::Json>(v);
  }
  static fnd::Json encode(const fnd::Json& v) { return v; }
};
// A nested model: the element class of arrays of models.
template <class E>
struct Codec<std::shared_ptr<E>> {
  static_assert(std::is_base_of_v<Model, E>, "nested values must be models");
  static constexpr bool scalar = false;
  static std::optional<std::shared_ptr<E>> decode(const fnd::Json& v) {
    auto model = modelFromJson<E>(v);
    return model ? std::optional<std::shared_ptr<E>>(std::move(model)) : std::nullopt;
  }
  static fnd::Json encode(const std::shared_ptr<E>& v) { return v ? v->toJson() : fnd::Json(); }
};
// Elements that do not convert are left out.
template <class T>
struct Codec<std::vector<T>> {
  static constexpr bool scalar = false;
  static std::optional<std::vector<T>> decode(const fnd::Json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<T> out;
    for (const auto& element : v) {
      if (auto value = Codec<T>::decode(element)) out.push_back(std::move(*value));
    }
    return out;
  }
  static fnd::Json encode(const std::vector<T>& v) {
    fnd::Json out = fnd::Json::array();
    for (const auto& element : v) out.push_back(Codec<T>::encode(element));
    return out;
  }
};

}  // namespace detail

// Builds the table of model class M:
//   static const ModelClass& classInfo() {
//     static const ModelClass table = ModelTable<QLUser>("QLUser")
//         .property("avatar", &QLUser::avatar_, "headPhoto")
//         .build();
//     return table;
//   }
// A property's key defaults to its name. Members are std::optional<T> for T among
// std::string, std::int64_t, double, bool, fnd::Json, std::shared_ptr<Model subclass> and
// std::vector of those (the element class of an array is its element type), or a bare
// std::shared_ptr<Model subclass> for a nested model.
template <class M>
class ModelTable {
 public:
  explicit ModelTable(std::string className) : name_(std::move(className)) {}

  template <class T>
  ModelTable& property(std::string name, std::optional<T> M::*member, std::string key = {}) {
    using C = detail::Codec<T>;
    Property p;
    p.key = key.empty() ? name : std::move(key);
    p.name = std::move(name);
    p.scalar = C::scalar;
    p.hasValue = [member](const Model& m) { return (self(m).*member).has_value(); };
    p.read = [member](const Model& m) -> fnd::Json {
      const auto& slot = self(m).*member;
      if (slot) return C::encode(*slot);
      if constexpr (C::scalar) return C::encode(T{});
      return nullptr;
    };
    p.write = [member](Model& m, const fnd::Json& value) {
      auto decoded = C::decode(value);
      if (!decoded) return false;
      self(m).*member = std::move(decoded);
      return true;
    };
    properties_.push_back(std::move(p));
    return *this;
  }

  template <class E>
  ModelTable& property(std::string name, std::shared_ptr<E> M::*member, std::string key = {}) {
    using C = detail::Codec<std::shared_ptr<E>>;
    Property p;
    p.key = key.empty() ? name : std::move(key);
    p.name = std::move(name);
    p.hasValue = [member](const Model& m) { return self(m).*member != nullptr; };
    p.read = [member](const Model& m) { return C::encode(self(m).*member); };
    p.write = [member](Model& m, const fnd::Json& value) {
      auto decoded = C::decode(value);
      if (!decoded) return false;
      self(m).*member = std::move(*decoded);
      return true;
    };
    properties_.push_back(std::move(p));
    return *this;
  }

  // Runs after the keys are mapped, with the source object; returning false drops the model.
  ModelTable& transform(std::function<bool(M&, const fnd::Json&)> hook) {
    transform_ = [hook = std::move(hook)](Model& m, const fnd::Json& dictionary) {
      return hook(static_cast<M&>(m), dictionary);
    };
    return *this;
  }

  ModelClass build() {
    return ModelClass(
        name_, [] { return std::static_pointer_cast<Model>(std::make_shared<M>()); },
        [](const Model& m) { return std::static_pointer_cast<Model>(std::make_shared<M>(self(m))); },
        std::move(properties_), std::move(transform_));
  }

 private:
  static const M& self(const Model& m) { return static_cast<const M&>(m); }
  static M& self(Model& m) { return static_cast<M&>(m); }

  std::string name_;
  std::vector<Property> properties_;
  ModelClass::Transform transform_;
};

}  // namespace modelmapper
