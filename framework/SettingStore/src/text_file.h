#pragma once
// Reads a configuration file line by line as the store's readers do: every line that ends with
// a line feed, without it and without a carriage return before it; a last line without a line
// feed is not taken.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::settings {

// Nothing when the file cannot be opened (a Windows-style path, mapped; or refused by the map).
std::optional<std::vector<std::string>> ReadTerminatedLines(std::string_view specPath);

// The leading part of a decimal text as atol reads it: blanks, a sign, digits; 0 without digits.
int32_t DecimalPrefix(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace pelk::settings
