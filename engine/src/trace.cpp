/*
 * Writes events as JSON lines to a file or stdout, and hands them to an observer if one is set.
 * Each event is stamped with the director's time and frame count. Write errors do not interrupt
 * the caller: the first is remembered and close reports it.
 */
#include "engine/trace.h"

#include <cerrno>
#include <cstring>

#include "engine/director.h"

namespace pn {

Trace& Trace::instance() {
    static Trace* t = new Trace();
    return *t;
}

void Trace::noteFailure() {
    // Later errors must not hide the first one.
    if (failed_) return;
    failed_ = true;
    error_ = errno ? std::strerror(errno) : "write error";
}

bool Trace::open(const std::string& path) {
    close();
    failed_ = false;
    error_.clear();
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

bool Trace::close() {
    if (out_) {
        // Cleared so that an old, unrelated errno is not reported as the cause.
        errno = 0;
        if (std::fflush(out_) != 0 || std::ferror(out_)) noteFailure();
        if (ownsFile_ && std::fclose(out_) != 0) noteFailure();
    }
    out_ = nullptr;
    ownsFile_ = false;
    return !failed_;
}

void Trace::emit(nlohmann::json event) {
    if (!out_ && !observer_) return;
    auto* d = Director::getInstance();
    // Ordered, so t, f, ev and op lead each line; the loop below reassigns ev and op without
    // moving them.
    nlohmann::ordered_json line = {{"t", d->time()}, {"f", d->frameCount()}};
    if (event.contains("ev")) line["ev"] = event["ev"];
    if (event.contains("op")) line["op"] = event["op"];
    for (auto& [k, v] : event.items()) line[k] = v;
    if (observer_) {
        nlohmann::json o = event;
        o["t"] = d->time();
        o["f"] = d->frameCount();
        observer_(o);
    }
    if (out_) {
        // Invalid UTF-8 is replaced, where the default handler would throw.
        std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        s += '\n';
        errno = 0;
        if (std::fputs(s.c_str(), out_) < 0 || std::fflush(out_) != 0) noteFailure();
    }
}

}  // namespace pn
