// The host call facility: find a static method of a host class by class path, method name and
// signature, then call it. A lookup can fail; callers then use their neutral value.
// Every call is written to the trace with its answer; a failed lookup is traced with found: false.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pn {

using HostArg = std::variant<int, float, bool, std::string>;

struct HostResult {
    bool found = false;
    std::string text;   // string answers
    bool flag = false;  // boolean answers ("Z")
};

// What answers host calls: the desktop host, or a scripted one in tests.
class HostProvider {
  public:
    virtual ~HostProvider() = default;
    virtual bool has(const std::string& classPath, const std::string& method, const std::string& sig) = 0;
    virtual HostResult call(const std::string& classPath, const std::string& method, const std::string& sig,
                            const std::vector<HostArg>& args) = 0;
};

struct HostMethodInfo {
    std::string classPath, method, signature;
};

class HostCalls {
  public:
    static HostCalls& instance();
    void setProvider(std::shared_ptr<HostProvider> p) { provider_ = std::move(p); }
    HostProvider* provider() const { return provider_.get(); }

    // Finds the method; false (and a trace line) when the host has no such method.
    bool getStaticMethodInfo(HostMethodInfo& info, const std::string& classPath, const std::string& method,
                             const std::string& signature);
    void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostArg>& args = {});
    std::string callStaticStringMethod(const HostMethodInfo& info, const std::vector<HostArg>& args = {});
    bool callStaticBooleanMethod(const HostMethodInfo& info, const std::vector<HostArg>& args = {});

  private:
    HostResult invoke(const HostMethodInfo& info, const std::vector<HostArg>& args, const char* kind);
    std::shared_ptr<HostProvider> provider_;
};

}  // namespace pn
