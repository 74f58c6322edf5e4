// Writing the in-memory tag back into the file, erasing it, and the ID3v1 record.

#include "platform/FileStream.h"
#include "tags/ID3Engine.h"

void TID3Engine::EnsureWritable() const {
    if (FReadOnlyFile)
        throw EID3Exception("Cannot write the tag of \"" + FFileName + "\": the file is open for reading only");
}

void TID3Engine::WriteTag() {
    if (!Active()) return;
    throw EID3Exception("Cannot write the tag of \"" + FFileName + "\": writing is not available yet");
}

void TID3Engine::EraseTag() {
    if (!Active()) return;
    throw EID3Exception("Cannot erase the tag of \"" + FFileName + "\": erasing is not available yet");
}

void TID3Engine::EraseSteps() {}
void TID3Engine::WriteID3V1Record() {}

std::int64_t TID3Frames::WriteFrames(TStream&) { return 0; }
