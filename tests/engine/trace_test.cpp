// The trace file: repeated identical answers of a query are left out (the first and every change
// stay), while observers see everything; a line writer that loses a line says so.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"
#include "tests/driver_harness.h"

namespace pn::test {
namespace {

class TraceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        ASSERT_TRUE(Trace::instance().open(path));
        Trace::instance().setObserver(
            [this](const nlohmann::json& e) { observed.push_back(e.value("op", "")); });
    }
    void TearDown() override {
        Trace::instance().setObserver(nullptr);
        Trace::instance().close();
        setLogToStderr(true);
    }
    // The "op" of every line written so far ("log" for a log line).
    std::vector<std::string> written() {
        Trace::instance().close();
        std::vector<std::string> out;
        std::istringstream in(driver::detail::readFile(path));
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            out.push_back(j.value("ev", "") == "log" ? "log" : j.value("op", ""));
        }
        return out;
    }
    // A query as the bridge makes one: its own line, then the host's answer.
    static void query(const std::string& op, const std::string& answer, bool logs = false) {
        Trace::Scope scope(true, op);
        Trace::instance().emit({{"ev", "bridge"}, {"op", op}});
        if (logs) logLine("odd answer " + answer);
        Trace::instance().emit({{"ev", "host"}, {"op", op + "=" + answer}, {"ret", answer}});
    }

    driver::TempDir dir;
    std::string path = dir.file("trace.jsonl");
    std::vector<std::string> observed;
};

TEST_F(TraceFile, AQuerysRepeatsAreLeftOutItsChangesKept) {
    query("height", "0");
    query("height", "0");
    query("loaded", "NO");  // another query between does not make the next one new
    query("height", "0");
    query("height", "90");
    query("height", "90");
    query("height", "0");  // back to an earlier answer: a change all the same
    query("loaded", "NO");
    EXPECT_EQ(written(), (std::vector<std::string>{"height", "height=0", "loaded", "loaded=NO", "height",
                                                   "height=90", "height", "height=0"}));
    EXPECT_EQ(observed.size(), 16u) << "observers see every event";
}

TEST_F(TraceFile, WhatIsAlwaysWritten) {
    Trace::instance().emit({{"ev", "bridge"}, {"op", "show"}});
    Trace::instance().emit({{"ev", "bridge"}, {"op", "show"}});  // no query: repeats stay
    query("height", "0");
    query("height", "0", true);  // a query that logs
    {
        // A query made inside another operation is part of it.
        Trace::Scope op(false, "icon");
        Trace::instance().emit({{"ev", "bridge"}, {"op", "icon"}});
        query("height", "0");
    }
    EXPECT_EQ(written(), (std::vector<std::string>{"show", "show", "height", "height=0", "height", "log",
                                                   "height=0", "icon", "height", "height=0"}));
}

TEST(LineWriter, ALostLineIsSaid) {
    LineWriter full;
    ASSERT_TRUE(full.open("/dev/full"));
    full.write("{}");
    EXPECT_TRUE(full.failed());
    EXPECT_FALSE(full.close());
    EXPECT_EQ(full.error(), "No space left on device");
    driver::TempDir dir;
    LineWriter good;
    ASSERT_TRUE(good.open(dir.file("lines")));
    good.write("one");
    good.write("two");
    EXPECT_TRUE(good.close());
    EXPECT_EQ(driver::detail::readFile(dir.file("lines")), "one\ntwo\n");
    EXPECT_FALSE(LineWriter().open(dir.file("missing/lines")));
}

}  // namespace
}  // namespace pn::test
