/*
 * Sends log lines to stderr, if enabled, and to the trace, which receives them regardless of that
 * setting.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "engine/trace.h"

namespace pn {

static bool g_stderr = true;

void setLogToStderr(bool on) {
    g_stderr = on;
}

void logLine(const std::string& text) {
    if (g_stderr) std::fprintf(stderr, "%s\n", text.c_str());
    Trace::instance().emit({{"ev", "log"}, {"text", text}});
}

void log(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Output longer than 2047 characters is cut off; vsnprintf still terminates the buffer.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(buf);
}

void logOnce(const std::string& text) {
    // Remembers every distinct text for the life of the process, so texts should not contain
    // values that keep changing.
    static auto* seen = new std::unordered_set<std::string>();
    if (seen->insert(text).second) logLine(text);
}

}  // namespace pn
