/*
 * Runs a program as a child process with empty standard input and collects what it prints. The
 * TCliProcess constructor starts the child and keeps the reading ends; WaitForOutput and Finish
 * both read through ReadSome, which adds to the one result_, so text seen while waiting is also in
 * what Finish returns. Finish reaps the child, and the destructor kills it if that has not
 * happened. TCliSandbox puts a copy of the CLI in its own folder and runs it there to its end.
 */
#include "support/CliProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace orvanta {

namespace {

void ThrowSystemError(const std::string& what) { throw std::runtime_error(what + " failed"); }

}  // namespace

TCliProcess::TCliProcess(const std::filesystem::path& Program, const std::vector<std::string>& Arguments,
                         const std::filesystem::path& WorkingFolder, TCliOptions Options, const std::string& OutputFile)
    : terminal_(Options.Terminal) {
    // End 0 is ours, end 1 the child's; -1 marks an end that does not exist. A terminal has no
    // out_pipe[1], an output file neither end.
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    std::string terminal_name;
    if (terminal_) {
        // The master side of the terminal stands in for the pipe's reading end. The child can open
        // the other side only after grantpt and unlockpt.
        out_pipe[0] = posix_openpt(O_RDWR | O_NOCTTY);
        if (out_pipe[0] < 0 || grantpt(out_pipe[0]) != 0 || unlockpt(out_pipe[0]) != 0)
            ThrowSystemError("posix_openpt");
        terminal_name = ptsname(out_pipe[0]);
    } else if (OutputFile.empty() && pipe2(out_pipe, O_CLOEXEC) != 0) {
        ThrowSystemError("pipe");
    }
    // Close-on-exec keeps these ends out of other children, where a stray copy of the writing end
    // would hide the end of the output. The copies made by dup2 for the child do not carry the
    // flag.
    if (pipe2(err_pipe, O_CLOEXEC) != 0) ThrowSystemError("pipe");
    if (out_pipe[0] >= 0) fcntl(out_pipe[0], F_SETFD, FD_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (terminal_) {
        posix_spawn_file_actions_addopen(&actions, 1, terminal_name.c_str(), O_RDWR | O_NOCTTY, 0);
    } else if (!OutputFile.empty()) {
        // There is no O_CREAT, so the file must exist already, as /dev/null does.
        posix_spawn_file_actions_addopen(&actions, 1, OutputFile.c_str(), O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    // The actions run in order: a relative OutputFile is opened from our folder, while a relative
    // Program is looked up from WorkingFolder.
    posix_spawn_file_actions_addchdir_np(&actions, WorkingFolder.c_str());

    // The child starts with the default SIGINT action even if ours ignores it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words{Program.string()};
    // setpriv drops root's rights and then becomes the program by exec, so pid_, signals and the
    // exit status are the program's own.
    if (Options.AsNobody && ::geteuid() == 0)
        words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", Program.string()};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // The name keeps its "=", so an own entry "PATHS=x" does not replace "PATH=/bin".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(Options.Environment.begin(), Options.Environment.end(),
                                          [&](const std::string& own) { return own.starts_with(name); });
        if (!replaced) variables.push_back(entry);
    }
    variables.insert(variables.end(), Options.Environment.begin(), Options.Environment.end());
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const int spawned = posix_spawn(&pid_, words.front().c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Our copies of the writing ends must go, or the reads would never see the end of the output.
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    close(err_pipe[1]);
    out_ = out_pipe[0];
    err_ = err_pipe[0];
    if (spawned != 0) {
        pid_ = -1;
        ThrowSystemError("posix_spawn");
    }
}

TCliProcess::~TCliProcess() {
    // After Finish pid_ is -1, so a process that has since been given the same number is not
    // killed.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
}

// Reads at most one block from each stream that is ready. The result says whether a stream is
// still open, so it is true after a timeout too. poll passes over a descriptor of -1, which is how
// a closed stream drops out.
bool TCliProcess::ReadSome(int TimeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, TimeoutMs) <= 0) return out_ >= 0 || err_ >= 0;
    int* fd_of[2] = {&out_, &err_};
    std::string* text_of[2] = {&result_.Out, &result_.Err};
    for (int i = 0; i < 2; ++i) {
        // Anything in revents counts, not just POLLIN: a hang-up without data must reach read,
        // whose 0 closes the stream.
        if (*fd_of[i] < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = read(*fd_of[i], buffer, sizeof buffer);
        // A pseudo terminal reports EIO once its last writer has gone.
        if (got <= 0) {
            close(*fd_of[i]);
            *fd_of[i] = -1;
        } else {
            text_of[i]->append(buffer, static_cast<std::size_t>(got));
        }
    }
    return out_ >= 0 || err_ >= 0;
}

bool TCliProcess::WaitForOutput(const std::string& Needle, std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    // The search covers all output so far, so a needle split between two reads, or read by an
    // earlier call, is found. Waiting in steps of 50 ms lets the deadline be checked while the
    // program is silent.
    while (result_.Out.find(Needle) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!ReadSome(50) && result_.Out.find(Needle) == std::string::npos) return false;
    }
    return true;
}

void TCliProcess::Signal(int Number) {
    if (pid_ > 0) kill(pid_, Number);
}

TCliResult TCliProcess::Finish() {
    // Reading comes before waitpid, since a child with a full pipe would not end. Call Finish
    // once: pid_ is -1 afterwards, which waitpid takes as any child.
    while (ReadSome(1000)) {}
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A program ended by SIGINT (2) gives 130, one ended by SIGKILL (9) gives 137.
    result_.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result_;
}

TCliSandbox::TCliSandbox() { std::filesystem::copy_file(ORVANTA_CLI_PATH, Program()); }

std::filesystem::path TCliSandbox::Folder(const std::string& Name) const {
    const auto folder = dir_ / Name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs share the sandbox's folder, so each one finds the files that earlier ones left.
TCliResult TCliSandbox::Run(const std::vector<std::string>& Arguments, TCliOptions Options) const {
    TCliProcess process(Program(), Arguments, dir_.Path(), Options);
    return process.Finish();
}

TCliResult TCliSandbox::RunWithOutputTo(const std::string& OutputFile,
                                        const std::vector<std::string>& Arguments) const {
    TCliProcess process(Program(), Arguments, dir_.Path(), {}, OutputFile);
    return process.Finish();
}

}  // namespace orvanta
