// The run's trace: one JSON object a line, each stamped with simulated time `t` and frame `f`.
// Every line is handed to the system as it is written, so a run that crashes or is killed keeps
// its trace up to the last event; a write that fails is remembered (failed(), error()).
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace pn {

class Trace {
  public:
    static Trace& instance();
    // "-" is standard output. Returns false when the file cannot be opened.
    bool open(const std::string& path);
    // Returns false when the trace could not be written completely.
    bool close();
    // A write to the trace failed (a full disk, /dev/full); error() says why.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    bool isOpen() const { return out_ != nullptr; }
    void emit(nlohmann::json event);
    // Observers see every event (tests); called even when no file is open.
    void setObserver(std::function<void(const nlohmann::json&)> fn) { observer_ = std::move(fn); }

  private:
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
    std::string error_;
    void noteFailure();
    std::function<void(const nlohmann::json&)> observer_;
};

}  // namespace pn
