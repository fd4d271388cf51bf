// Signals: the window build closes on SIGTERM, SIGINT and SIGHUP as on its close button, saving
// its window's state; a headless run keeps no handler, so a signal ends it at once with its trace
// cut after a complete line.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/driver_harness.h"

// Spawns the game binary as a child process, sends it a signal once it is running, then judges its
// raw wait status and the files it left behind. One helper starts the child, one polls an output
// file for its first line, and one reaps the child after the kill. The order matters: a signal
// sent before that first line could land while the game is still starting up. Once a wait has
// collected the child, its pid may be reused by the system and must not be signalled.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game started with `args`, its environment plus `env`, output to `out`.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& out) {
    std::vector<std::string> envText = env;
    for (char** e = environ; *e; ++e) envText.push_back(*e);  // the first of a name wins
    // Both arrays hold bare pointers into the strings of args and envText, so envText has to be
    // complete first: a later push_back could move its strings and leave envp dangling.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in the child in the order added: stdout is opened on the file, then stderr
    // is made a copy of it. The other way round, stderr would keep the parent's stdout.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits (up to a minute) until `file` has a line, which the game writes once its first frame ran.
bool waitForLine(const std::string& file, pid_t pid) {
    // 6000 rounds of 10 ms make the minute. Looking for the newline, not just for some bytes,
    // means a half-written line does not count.
    for (int i = 0; i < 6000; ++i) {
        if (driver::detail::readFile(file).find('\n') != std::string::npos) return true;
        int status = 0;
        // With WNOHANG the call returns 0 while the child runs and its pid once it has ended. That
        // also reaps it, so there is no use in waiting out the minute.
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(Signals, TheWindowClosesAndKeepsItsStateOnTermIntAndHangUp) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        // A fresh directory for each signal, so a window.json left by one pass cannot satisfy the
        // next.
        driver::TempDir dir;
        const std::string config = dir.file("config"), times = dir.file("times.jsonl");
        pid_t pid = start(
            {PN_BINARY, "--assets", PN_ASSET_DIR, "--data-dir", dir.file("data"), "--frame-times", times},
            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + config}, dir.file("out"));
        // This has to stop the test on a failed start: kill with pid -1 would signal every process
        // the user may signal.
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForLine(times, pid)) << driver::detail::readFile(dir.file("out"));
        kill(pid, sig);
        int status = waitExit(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0) << driver::detail::readFile(dir.file("out"));
        // Parsing without exceptions turns a missing or cut file into a discarded value, which is
        // no object and fails the check below.
        auto state = nlohmann::json::parse(driver::detail::readFile(config + "/pebblenest/window.json"),
                                           nullptr, false);
        EXPECT_TRUE(state.is_object() && state.contains("width")) << state;
        for (const auto& e : fs::directory_iterator(config + "/pebblenest"))
            EXPECT_EQ(e.path().filename(), "window.json") << "no stray file";
    }
}

TEST(Signals, AHeadlessRunEndsAtOnceWithItsTraceCutAtALine) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        driver::TempDir dir;
        const std::string trace = dir.file("trace.jsonl");
        // The long run time leaves the signal, not the end of the run, to finish the child.
        pid_t pid = start({PN_BINARY, "--headless", "--assets", PN_ASSET_DIR, "--data-dir", dir.file("data"),
                           "--trace", trace, "--run-for", "100000"},
                          {}, dir.file("out"));
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForLine(trace, pid));
        kill(pid, sig);
        int status = waitExit(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "no handler: the signal's own ending";
        EXPECT_EQ(WTERMSIG(status), sig);
        const std::string text = driver::detail::readFile(trace);
        // back() on an empty string is undefined, so an empty trace must stop the test here.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the last line is whole";
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
    }
}

}  // namespace
