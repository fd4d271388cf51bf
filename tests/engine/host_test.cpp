// The host call facility with a scripted host: found methods, failed lookups, neutral answers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/trace.h"

namespace pn::test {
namespace {

// Answers what it was told to; counts the calls that reach it.
class ScriptedHost : public HostProvider {
  public:
    std::map<std::string, HostResult> answers;  // by method name
    std::vector<std::string> calls;
    // The class name and the signature are ignored here, so a lookup succeeds exactly when the
    // method name has a scripted answer.
    bool has(const std::string&, const std::string& method, const std::string&) override {
        return answers.count(method) != 0;
    }
    HostResult call(const std::string&, const std::string& method, const std::string&,
                    const std::vector<HostArg>&) override {
        calls.push_back(method);
        // operator[] adds a default answer for an unknown name, which would make a later has() say
        // true. The tests reach this line with scripted names.
        return answers[method];
    }
};

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_shared<ScriptedHost>();
        // The text field feeds string calls and the last flag feeds boolean calls, so isOnline
        // answers true although its text is empty.
        host->answers["bannerHeight"] = {true, "90", false};
        host->answers["isOnline"] = {true, "", true};
        host->answers["showIconAd"] = {true, "", false};
        HostCalls::instance().setProvider(host);
        // The observer captures this fixture, so it has to be detached before the fixture dies.
        // Events without an "ev" key read as "" and are dropped.
        Trace::instance().setObserver([this](const nlohmann::json& e) {
            if (e.value("ev", "") == "host") trace.push_back(e);
        });
    }
    void TearDown() override {
        Trace::instance().setObserver(nullptr);
        HostCalls::instance().setProvider(nullptr);
    }
    std::shared_ptr<ScriptedHost> host;
    std::vector<nlohmann::json> trace;
};

TEST_F(HostTest, FoundMethodsAnswer) {
    auto& h = HostCalls::instance();
    HostMethodInfo info;
    ASSERT_TRUE(h.getStaticMethodInfo(info, "org/game/AppActivity", "bannerHeight", "()Ljava/lang/String;"));
    EXPECT_EQ(h.callStaticStringMethod(info), "90");
    ASSERT_TRUE(h.getStaticMethodInfo(info, "org/game/AppActivity", "isOnline", "()Z"));
    EXPECT_TRUE(h.callStaticBooleanMethod(info));
    ASSERT_TRUE(h.getStaticMethodInfo(info, "org/game/AppActivity", "showIconAd", "(IIII)V"));
    h.callStaticVoidMethod(info, {10, 20, 100, 95});
    EXPECT_EQ(host->calls, (std::vector<std::string>{"bannerHeight", "isOnline", "showIconAd"}));
    // Three lookups and three calls leave three events: a lookup that succeeds adds no host event,
    // while a failed one does.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["ret"], "90");
    EXPECT_EQ(trace[1]["ret"], true);
    EXPECT_EQ(trace[2]["args"], nlohmann::json::array({10, 20, 100, 95}));
    EXPECT_FALSE(trace[2].contains("ret"));
}

TEST_F(HostTest, FailedLookupGivesNeutralAnswersAndReachesNothing) {
    auto& h = HostCalls::instance();
    HostMethodInfo info;
    EXPECT_FALSE(h.getStaticMethodInfo(info, "org/game/AppActivity", "missing", "()Ljava/lang/String;"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["found"], false);
    // info is used on purpose after its lookup failed; the calls must cope with it and never reach
    // the host.
    EXPECT_EQ(h.callStaticStringMethod(info), "");
    EXPECT_FALSE(h.callStaticBooleanMethod(info));
    h.callStaticVoidMethod(info);
    EXPECT_TRUE(host->calls.empty());

    HostCalls::instance().setProvider(nullptr);  // no host at all
    // The scripted host does know isOnline, so this failure can come only from the provider being
    // gone.
    EXPECT_FALSE(h.getStaticMethodInfo(info, "org/game/AppActivity", "isOnline", "()Z"));
    EXPECT_FALSE(h.callStaticBooleanMethod(info));
}

}  // namespace
}  // namespace pn::test
