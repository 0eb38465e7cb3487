#pragma once
// Whether two values are the same down to the bit: the type of every part (an unsigned 0 is
// not a signed 0), a float's every bit (-0.0 is not 0.0), keys and their order. Json's own
// == compares numbers across types.
#include <cstring>

#include <nlohmann/json.hpp>

#include "fnd/Json.h"

inline bool sameJson(const fnd::Json& a, const fnd::Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case fnd::Json::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case fnd::Json::value_t::array:
    case fnd::Json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (a.is_object() && i.key() != j.key()) return false;
        if (!sameJson(*i, *j)) return false;
      }
      return true;
    }
    default:
      return a == b;
  }
}
