/*
 * Gathers output in FText and writes its ended part, keeping an unfinished line for the next
 * write.
 */
#include "cli/BufferedOutput.h"

#include <cstdio>

namespace orvanta {

TBufferedOutput::TBufferedOutput() { FText.reserve(BlockBytes + 4096); }

TBufferedOutput::~TBufferedOutput() { Write(); }

void TBufferedOutput::Write() {
    std::fwrite(FText.data(), 1, FEnded, stdout);
    FText.erase(0, FEnded);
    FEnded = 0;
}

}  // namespace orvanta
