#pragma once
// Standard output for long lists: lines are gathered and written in blocks of
// 64 KB, so that a million rows cost a few hundred writes and no allocation
// each. Only ended lines are written: a line left half made by an error is
// dropped, and the lines before it are written when the object goes, ahead
// of the error's message.

#include <string>

namespace orvanta {

class TBufferedOutput {
public:
    static constexpr std::size_t BlockBytes = std::size_t{64} << 10;

    TBufferedOutput();
    ~TBufferedOutput();
    TBufferedOutput(const TBufferedOutput&) = delete;
    TBufferedOutput& operator=(const TBufferedOutput&) = delete;

    // The line being made: append to it.
    std::string& Line() { return FText; }
    // Ends the line being made; writes the block once it is full.
    void EndLine() {
        FText += '\n';
        FEnded = FText.size();
        if (FEnded >= BlockBytes) Write();
    }
    // Writes the lines ended so far.
    void Write();

private:
    std::string FText;
    std::size_t FEnded = 0;  // the ended lines' bytes, at the start of FText
};

}  // namespace orvanta
