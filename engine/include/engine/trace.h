// The run's trace: one JSON object a line, each stamped with simulated time `t` and frame `f`.
// Every line is handed to the system as it is written, so a run that crashes or is killed keeps
// its trace up to the last complete line; a write that fails is remembered (failed(), error()).
//
// Repeated host answers are left out of the file: a query the game makes through a Trace::Query
// (the per-frame banner-height poll, and the bridge's other questions) is written the first time
// and whenever what it wrote would change (its answer, its calls, its arguments); an identical
// repeat is dropped whole. A query that logs a line is always written, and so is one made inside
// any other traced operation. Observers (tests) see every event.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pn {

// A file written one line at a time, each line handed to the system at once: "-" is standard
// output. A write that fails is remembered with its reason.
class LineWriter {
  public:
    LineWriter() = default;
    ~LineWriter() { close(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    // False when the file cannot be opened.
    bool open(const std::string& path);
    // Writes `line` and a newline.
    void write(const std::string& line);
    // False when anything written was lost (then error() says why).
    bool close();
    bool isOpen() const { return out_ != nullptr; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

  private:
    void noteFailure();
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
    std::string error_;
};

class Trace {
  public:
    static Trace& instance();
    // "-" is standard output. Returns false when the file cannot be opened.
    bool open(const std::string& path);
    // Returns false when the trace could not be written completely.
    bool close();
    // A write to the trace failed (a full disk, /dev/full); error() says why.
    bool failed() const { return file_.failed(); }
    const std::string& error() const { return file_.error(); }
    bool isOpen() const { return file_.isOpen(); }
    void emit(nlohmann::json event);
    // Observers see every event (tests); called even when no file is open.
    void setObserver(std::function<void(const nlohmann::json&)> fn) { observer_ = std::move(fn); }

    // Marks a traced operation for as long as it lives. A query (`isQuery`) made outside any other
    // operation holds back what it emits and, at its end, writes it only when it differs from what
    // the last query under the same `key` wrote. Operations nest; only the outermost decides.
    class Scope {
      public:
        Scope(bool isQuery, std::string key);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

  private:
    void write(const nlohmann::json& event, const nlohmann::ordered_json& line);
    LineWriter file_;
    std::function<void(const nlohmann::json&)> observer_;
    // The outermost operation's state: how deep we are, whether it is a query, what it holds back.
    int depth_ = 0;
    bool holding_ = false;
    bool mustWrite_ = false;
    std::string key_;
    std::vector<std::pair<std::string, std::string>> held_;  // (line without its stamps, the line)
    std::map<std::string, std::string> lastWritten_;         // by query key: what it wrote last
};

}  // namespace pn
