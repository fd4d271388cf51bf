// Logging: every line goes to standard error and, when a trace is open, into the trace.
#pragma once

#include <cstdarg>
#include <string>

namespace pn {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& text);
// Logs `text` only the first time this exact text is seen (for "unknown name" reports).
void logOnce(const std::string& text);
// Silences standard error output (tests); trace output is unaffected.
void setLogToStderr(bool on);

}  // namespace pn
