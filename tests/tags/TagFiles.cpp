/*
 * Runs a function in a forked child that gives up root first, and brings its text back to the
 * caller through a pipe. An exception, a failed change of user or a failed write becomes a
 * non-zero exit code, which the parent turns into "child failed".
 */
#include "tags/TagFiles.h"

#include <sys/wait.h>
#include <unistd.h>

namespace orvanta {

std::string RunUnprivileged(const std::function<std::string()>& Body) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "child failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        // The group has to go first, because after setuid the process no longer has the right to
        // change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        int code = 0;
        try {
            const std::string text = Body();
            if (::write(pipe_ends[1], text.data(), text.size()) < 0) code = 4;
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    ::close(pipe_ends[1]);
    std::string out;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    // The pipe is read to its end before waiting, since a child with more text than the pipe holds
    // would block in write and never exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed";
}

}  // namespace orvanta
