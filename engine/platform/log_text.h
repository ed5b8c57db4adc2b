#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Where platform services send their one-line messages.
using LogSink = std::function<void(std::string)>;

// Makes outside text (file contents, URLs, server answers) safe to put inside one log line:
// control characters and bytes that are not valid UTF-8 become visible escapes, and the
// backslash is doubled, so such text can never start a line of its own or fake one.
std::string escapeLogText(std::string_view text);

}  // namespace eng
