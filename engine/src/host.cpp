/*
 * Passes static method calls to an optional provider and records them in the trace. Callers first
 * look a method up with getStaticMethodInfo(), then hand the filled info to one of the typed
 * calls, which all go through invoke(). Without a provider the calls still work and give default
 * results.
 */
#include "engine/host.h"

#include <nlohmann/json.hpp>

#include "engine/trace.h"

namespace pn {

HostCalls& HostCalls::instance() {
    // Allocated once and never destroyed, so it stays usable while other static objects are torn
    // down.
    static auto* h = new HostCalls();
    return *h;
}

static nlohmann::json argsJson(const std::vector<HostArg>& args) {
    nlohmann::json a = nlohmann::json::array();
    // Each variant alternative is appended as its own JSON type, in argument order.
    for (auto& v : args) std::visit([&](auto&& x) { a.push_back(x); }, v);
    return a;
}

bool HostCalls::getStaticMethodInfo(HostMethodInfo& info, const std::string& classPath,
                                    const std::string& method, const std::string& signature) {
    // Filled in even when the lookup fails, so the return value is what tells whether the method
    // exists.
    info = {classPath, method, signature};
    bool found = provider_ && provider_->has(classPath, method, signature);
    if (!found)
        Trace::instance().emit(
            {{"ev", "host"}, {"class", classPath}, {"method", method}, {"sig", signature}, {"found", false}});
    return found;
}

HostResult HostCalls::invoke(const HostMethodInfo& info, const std::vector<HostArg>& args, const char* kind) {
    HostResult r;
    // The provider is asked again, because info may come from a failed lookup. If it lacks the
    // method, r keeps its defaults, and the call is traced all the same.
    if (provider_ && provider_->has(info.classPath, info.method, info.signature))
        r = provider_->call(info.classPath, info.method, info.signature, args);
    nlohmann::json e = {
        {"ev", "host"}, {"class", info.classPath}, {"method", info.method}, {"sig", info.signature}};
    if (!args.empty()) e["args"] = argsJson(args);
    std::string k = kind;
    // Only string and bool calls record a result; a void call leaves "ret" out.
    if (k == "string") e["ret"] = r.text;
    if (k == "bool") e["ret"] = r.flag;
    Trace::instance().emit(std::move(e));
    return r;
}

void HostCalls::callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    invoke(info, args, "void");
}

std::string HostCalls::callStaticStringMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    return invoke(info, args, "string").text;
}

bool HostCalls::callStaticBooleanMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    return invoke(info, args, "bool").flag;
}

}  // namespace pn
