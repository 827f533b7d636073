// tools/pixelfold/readable_values.h: answers as people read them: codes in words, exposure as a
// fraction of a second, APEX values converted, numbers with their units, text without the
// blanks that pad it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pixelfold/host.hpp"

namespace pixelfold::host {

// The readable text of `answer`, the answer to the plug-in's name `name`; nothing when the
// answer reads best as it is (a plain number, a date, a value the name has no words for).
std::optional<std::string> ReadableValue(std::string_view name, const pixelfold::Answer& answer);

}  // namespace pixelfold::host
