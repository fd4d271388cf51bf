// The run's trace: one JSON object a line, each stamped with simulated time `t` and frame `f`.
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
    void close();
    bool isOpen() const { return out_ != nullptr; }
    void emit(nlohmann::json event);
    // Observers see every event (tests); called even when no file is open.
    void setObserver(std::function<void(const nlohmann::json&)> fn) { observer_ = std::move(fn); }

  private:
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::function<void(const nlohmann::json&)> observer_;
};

}  // namespace pn
