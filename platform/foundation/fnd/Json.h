#pragma once
// Dynamic values: parameters, replies, user info and stored values. Keys stay sorted.
#include <nlohmann/json_fwd.hpp>

namespace fnd {
using Json = nlohmann::json;
}
