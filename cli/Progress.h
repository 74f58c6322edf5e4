#pragma once
// What a long job reports, shown on the terminal: one bar redrawn in place
// when standard output is a terminal, plain lines when it is a file or a pipe
// (one line per step, so that a log or a script sees each song).

#include <cstdio>
#include <mutex>
#include <string>

namespace orvanta {

class TTerminalProgress {
public:
    // Draws a bar when Out is a terminal, unless PlainLines is forced.
    explicit TTerminalProgress(std::FILE* Out);
    TTerminalProgress(std::FILE* Out, bool PlainLines);
    ~TTerminalProgress();
    TTerminalProgress(const TTerminalProgress&) = delete;
    TTerminalProgress& operator=(const TTerminalProgress&) = delete;

    // Each may be called from any thread.
    void Label(const std::string& Text);
    void Step();
    void Position(long long Value);
    void Maximum(long long Value);
    // A line of its own between the steps (the bar, when drawn, goes on
    // below it).
    void Note(const std::string& Text);
    // Ends the bar's line, so that what follows starts on a line of its own.
    void Finish();

private:
    void Redraw();
    void PrintLine();
    std::string Counter() const;

    std::FILE* out_;
    bool bar_;
    std::mutex mutex_;
    std::string label_;
    long long position_ = 0;
    long long maximum_ = 0;
    bool drawn_ = false;
};

}  // namespace orvanta
