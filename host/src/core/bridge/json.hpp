#pragma once

#include <nlohmann/json.hpp>

namespace stillwander {

// nlohmann's default object type keeps members in byte order of their names, which is the
// order the store files and every answer to the UI use.
using Json = nlohmann::json;

}  // namespace stillwander
