/*
 * Keeps a label, a position and a maximum, and renders them as a redrawn bar or as plain lines, a
 * choice fixed at construction. Public calls take the mutex, change the state and then draw; the
 * private helpers rely on that lock being held and must not take it again. In plain mode label,
 * position and maximum changes stay silent until the next step prints them.
 */
#include "cli/Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace orvanta {

namespace {

constexpr std::size_t kBarWidth = 30;

std::size_t TerminalColumns(std::FILE* out) {
    winsize size{};
    // Asked again at each redraw, so a resized window is followed; a failed call or a width of
    // zero falls back to 80.
    if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Cuts Text to at most Width bytes without splitting a UTF-8 sequence.
std::string Shortened(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    // text[end] is the first byte dropped: while it is a continuation byte, the cut moves back to
    // the character's start.
    std::size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

TTerminalProgress::TTerminalProgress(std::FILE* Out) : TTerminalProgress(Out, !isatty(fileno(Out))) {}

TTerminalProgress::TTerminalProgress(std::FILE* Out, bool PlainLines) : out_(Out), bar_(!PlainLines) {}

TTerminalProgress::~TTerminalProgress() { Finish(); }

void TTerminalProgress::Label(const std::string& Text) {
    std::lock_guard lock(mutex_);
    label_ = Text;
    if (bar_) Redraw();
}

void TTerminalProgress::Step() {
    std::lock_guard lock(mutex_);
    ++position_;
    if (bar_) {
        Redraw();
    } else {
        PrintLine();
    }
}

void TTerminalProgress::Position(long long Value) {
    std::lock_guard lock(mutex_);
    position_ = Value;
    if (bar_) Redraw();
}

void TTerminalProgress::Maximum(long long Value) {
    std::lock_guard lock(mutex_);
    maximum_ = Value;
    if (bar_) Redraw();
}

void TTerminalProgress::Note(const std::string& Text) {
    std::lock_guard lock(mutex_);
    if (bar_ && drawn_) std::fputc('\n', out_);
    // The next redraw starts a fresh bar, and Finish adds no second line end.
    drawn_ = false;
    std::fputs((Text + "\n").c_str(), out_);
    std::fflush(out_);
}

void TTerminalProgress::Finish() {
    std::lock_guard lock(mutex_);
    if (bar_ && drawn_) std::fputc('\n', out_);
    drawn_ = false;
    std::fflush(out_);
}

std::string TTerminalProgress::Counter() const { return std::to_string(position_) + "/" + std::to_string(maximum_); }

void TTerminalProgress::Redraw() {
    // The inner max keeps the bounds ordered for clamp; position 10 of 40 fills 10 * 30 / 40 = 7
    // marks.
    const long long shown = std::clamp(position_, 0LL, std::max(maximum_, 0LL));
    const std::size_t filled =
        maximum_ > 0 ? static_cast<std::size_t>(shown * static_cast<long long>(kBarWidth) / maximum_) : 0;
    const std::string tail = " [" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " + Counter();
    const std::size_t columns = TerminalColumns(out_);
    // One column stays free so that the cursor never wraps to a new line.
    const std::size_t room = columns > tail.size() + 1 ? columns - tail.size() - 1 : 0;
    // The escape erases what a longer earlier line left behind.
    const std::string line = "\r" + Shortened(label_, room) + tail + "\033[K";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
    drawn_ = true;
}

void TTerminalProgress::PrintLine() {
    const std::string line = label_ + " (" + Counter() + ")\n";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

}  // namespace orvanta
