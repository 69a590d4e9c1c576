#pragma once
// The update chain's log road: WARN lines (type 2, subtype 2) through EventJournal's WriteLog.

#include <string_view>

namespace pelk::update {

// Binds EventJournal's WriteLog again (the fetch does this at every call). Nothing is logged
// while the library or its entry point is missing.
void BindUpdateLog();

// One WARN line when the log is bound; control characters of outside texts become '?'.
void WriteUpdateLog(std::string_view text);

}  // namespace pelk::update
