#pragma once
// The built orvanta-cli, copied into a temporary folder (so that the
// Database.db beside it is the test's own) and run there as a process.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace orvanta {

struct TCliResult {
    int ExitCode = -1;  // 128 + the signal's number when a signal ended it
    std::string Out;
    std::string Err;
};

struct TCliOptions {
    // Standard output is a pseudo terminal instead of a pipe.
    bool Terminal = false;
    // The program runs as the user "nobody" (when the tests run as root), for
    // cases that only a user without root's rights can show.
    bool AsNobody = false;
    // "NAME=value" entries set in the program's environment beside ours.
    std::vector<std::string> Environment = {};
};

// One running orvanta-cli, for tests that act while it works.
class TCliProcess {
public:
    // With OutputFile, standard output goes to that file instead (nothing of
    // it is read back).
    TCliProcess(const std::filesystem::path& Program, const std::vector<std::string>& Arguments,
                const std::filesystem::path& WorkingFolder, TCliOptions Options = {},
                const std::string& OutputFile = {});
    ~TCliProcess();
    TCliProcess(const TCliProcess&) = delete;
    TCliProcess& operator=(const TCliProcess&) = delete;

    // Reads standard output until it holds Needle; false when the process
    // ended or Timeout passed first.
    bool WaitForOutput(const std::string& Needle, std::chrono::milliseconds Timeout = std::chrono::seconds(20));
    void Signal(int Number);
    pid_t Pid() const { return pid_; }
    // Reads everything that is left and waits for the process to end.
    TCliResult Finish();

private:
    bool ReadSome(int TimeoutMs);

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool terminal_ = false;
    TCliResult result_;
};

class TCliSandbox {
public:
    TCliSandbox();
    const TempDir& Dir() const { return dir_; }
    std::filesystem::path Program() const { return dir_ / "orvanta-cli"; }
    std::filesystem::path DatabasePath() const { return dir_ / "Database.db"; }
    // A folder inside the sandbox, made on first use.
    std::filesystem::path Folder(const std::string& Name) const;

    // Runs the program with the sandbox as its working folder.
    TCliResult Run(const std::vector<std::string>& Arguments, TCliOptions Options = {}) const;
    // The same, with standard output going to the file OutputFile.
    TCliResult RunWithOutputTo(const std::string& OutputFile, const std::vector<std::string>& Arguments) const;

private:
    TempDir dir_;
};

}  // namespace orvanta
