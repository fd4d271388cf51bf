/*
 * Stamps events with the director's time and frame, then sends them to an observer and, as one
 * JSON line each, to a file. Trace::emit() goes through write(), which outputs the line or, inside
 * a query Scope, holds it until the outermost Scope ends; a query whose events match the last ones
 * under its key is then left out of the file. LineWriter flushes each line and remembers a failure
 * until close() reports it.
 */
#include "engine/trace.h"

#include <cerrno>
#include <cstring>

#include "engine/director.h"

namespace pn {

// ---------------- LineWriter ----------------

void LineWriter::noteFailure() {
    if (failed_) return;
    failed_ = true;
    error_ = errno ? std::strerror(errno) : "write error";
}

bool LineWriter::open(const std::string& path) {
    // Closing comes before the reset, since it may set failed_ for the old file.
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

void LineWriter::write(const std::string& line) {
    if (!out_) return;
    // The line and its newline in one write, handed to the system at once: a run killed between two
    // lines leaves whole lines.
    std::string whole = line + '\n';
    errno = 0;
    if (std::fwrite(whole.data(), 1, whole.size(), out_) != whole.size() || std::fflush(out_) != 0)
        noteFailure();
}

bool LineWriter::close() {
    if (out_) {
        errno = 0;
        if (std::fflush(out_) != 0 || std::ferror(out_)) noteFailure();
        if (ownsFile_ && std::fclose(out_) != 0) noteFailure();
    }
    out_ = nullptr;
    ownsFile_ = false;
    return !failed_;
}

// ---------------- Trace ----------------

Trace& Trace::instance() {
    static Trace* t = new Trace();
    return *t;
}

bool Trace::open(const std::string& path) {
    // A new file needs each query's first answer, so nothing may count as a repeat yet.
    lastWritten_.clear();
    return file_.open(path);
}

bool Trace::close() {
    return file_.close();
}

void Trace::emit(nlohmann::json event) {
    if (!file_.isOpen() && !observer_) return;
    auto* d = Director::getInstance();
    nlohmann::ordered_json line = {{"t", d->time()}, {"f", d->frameCount()}};
    // ordered_json keeps insertion order: ev and op follow t and f, and the loop below assigns
    // them again in place.
    if (event.contains("ev")) line["ev"] = event["ev"];
    if (event.contains("op")) line["op"] = event["op"];
    for (auto& [k, v] : event.items()) line[k] = v;
    if (observer_) {
        nlohmann::json o = event;
        o["t"] = d->time();
        o["f"] = d->frameCount();
        observer_(o);
    }
    if (file_.isOpen()) write(event, line);
}

void Trace::write(const nlohmann::json& event, const nlohmann::ordered_json& line) {
    auto text = [](const auto& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (!holding_) {
        file_.write(text(line));
        return;
    }
    // A query that logs says something new whatever it answers.
    if (event.value("ev", "") == "log") mustWrite_ = true;
    // The first text, without the added t and f, is the one compared: the same answer at frames 10
    // and 50 is a repeat.
    held_.emplace_back(text(event), text(line));
}

Trace::Scope::Scope(bool isQuery, std::string key) {
    Trace& t = Trace::instance();
    // Nested scopes only count depth; their events are held or written as the outermost one
    // decided.
    if (t.depth_++ > 0) return;
    t.holding_ = isQuery && t.file_.isOpen();
    t.mustWrite_ = false;
    t.key_ = std::move(key);
    t.held_.clear();
}

Trace::Scope::~Scope() {
    Trace& t = Trace::instance();
    if (--t.depth_ > 0 || !t.holding_) return;
    t.holding_ = false;
    std::string written;
    for (const auto& h : t.held_) written += h.first + "\n";
    auto last = t.lastWritten_.find(t.key_);
    const bool repeat = !t.mustWrite_ && last != t.lastWritten_.end() && last->second == written;
    if (!repeat)
        for (const auto& h : t.held_) t.file_.write(h.second);
    t.lastWritten_[t.key_] = std::move(written);
    t.held_.clear();
}

}  // namespace pn
