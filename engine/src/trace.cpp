#include "engine/trace.h"

#include "engine/director.h"

namespace pn {

Trace& Trace::instance() {
    static Trace* t = new Trace();
    return *t;
}

bool Trace::open(const std::string& path) {
    close();
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void Trace::close() {
    if (out_ && ownsFile_)
        std::fclose(out_);
    else if (out_)
        std::fflush(out_);
    out_ = nullptr;
    ownsFile_ = false;
}

void Trace::emit(nlohmann::json event) {
    if (!out_ && !observer_) return;
    auto* d = Director::getInstance();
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
        std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(s.c_str(), out_);
        std::fputc('\n', out_);
    }
}

}  // namespace pn
