#pragma once
// Keeps session contexts and passwords out of the log files: the last guard before a text
// reaches a tracer, behind the masking that message dumps and callers do themselves.

#include <string>

namespace pelk::journal {

// "sessioncontext=<value>" (any case) becomes "sessioncontext=***"; the value ends at "&", a
// blank, a quote or the end of the text.
void RedactSessionContextParameters(std::string& text);

// In a message dump, the value of every line whose label names a session context or a password
// becomes asterisks of the same length.
void RedactDumpSecrets(std::string& text);

}  // namespace pelk::journal
