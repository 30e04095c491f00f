#pragma once
// Running the built game binary from a test and reading what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct GameRun {
    int exitCode;
    std::string output;
};

// Runs a shell command line, capturing what it prints to standard output.
inline GameRun RunCommand(const std::string& cmd) {
    GameRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the game binary with the given arguments, capturing stdout and stderr together.
inline GameRun RunGame(const std::string& args) {
    return RunCommand(std::string(ROADHOLD_BINARY) + " " + args + " 2>&1");
}

}  // namespace
