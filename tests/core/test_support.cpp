/*
 * Helpers the core tests share: reading and writing whole files as bytes, making a data home whose
 * registry holds the installation's values, storing a raw setting past any checks, and running
 * vonalorctl as a child process through the shell. runCtl builds one shell command line, quoting
 * the program and home paths with shellQuote, and hands it to runCommand. runCommand collects
 * standard output through popen and turns the wait status into an exit code.
 */
#include "test_support.h"

#include "settings/installation.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace vonalor::test {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void makeDataHome(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    const auto registry = SqliteRegistry::open(home / "registry.db");
    // ASSERT_TRUE in a void helper returns from the helper only; the calling test is marked failed
    // and goes on.
    ASSERT_TRUE(registry);
    provisionInstallation(*registry);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

CommandResult runCommand(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    // A failed popen leaves the struct's defaults: exit code -1 and empty output.
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads in 4096-byte chunks until fread returns 0 at the end of the stream.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A child ended by a signal has no exit status, so it reports -1, the same as a failed start.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Inside single quotes the shell expands nothing, so only a single quote needs care: it becomes
// '\'' (close, escaped quote, reopen). For example, it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

CommandResult runCtl(const std::filesystem::path& home, const std::string& arguments, CtlStreams streams) {
    // Order matters in the third case: 2>&1 first points standard error at the pipe, then
    // >/dev/null drops standard output, so only errors reach out.
    const char* redirect = streams == CtlStreams::Out            ? " 2>/dev/null"
                           : streams == CtlStreams::OutAndErrors ? " 2>&1"
                                                                 : " 2>&1 >/dev/null";
    // The tests drive the simulator unless they name a platform.
    const std::string platform = arguments.find("--platform") == std::string::npos ? "--platform sim " : "";
    // The arguments are not quoted here and the shell parses them, so callers quote their own
    // values, as with 'a|b'.
    return runCommand(shellQuote(VONALOR_CTL_PATH) + " --home " + shellQuote(home.string()) + " " + platform +
                      arguments + redirect);
}

} // namespace vonalor::test

namespace vonalor::test {

void storeRaw(const std::filesystem::path& home, const std::string& name, const std::string& text) {
    auto registry = SqliteRegistry::open(home / "registry.db");
    ASSERT_TRUE(registry);
    ASSERT_TRUE(registry->write(RegistryRoot::LocalMachine, ProgramKey, name, text));
}

} // namespace vonalor::test
