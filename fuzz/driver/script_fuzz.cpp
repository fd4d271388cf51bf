// libFuzzer target: the headless driver's script parser, and its command-line parser fed the
// input's lines as arguments.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<pn::ScriptCommand> script;
    std::string error;
    pn::parseScript(text, script, error);

    std::vector<std::string> args;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    pn::DriverOptions options;
    bool exitNow = false;
    std::string exitText;
    pn::parseArguments(args, options, error, exitNow, exitText);
    return 0;
}
