#pragma once

#include <string_view>

namespace quarzo {

// One line per event on stderr, whole lines even when threads log at once.
void logLine(std::string_view line);

}  // namespace quarzo
