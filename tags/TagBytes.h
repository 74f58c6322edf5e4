#pragma once
// The frames area of a tag as read from the file: read in one piece up to the
// end the tag's size gives, and extended from the file on demand when a frame
// claims more (never past the end of the file, so that a claimed size costs no
// memory the file does not back).

#include <cstddef>
#include <cstdint>
#include <vector>

class TFileStream;

class TTagBytes {
public:
    // The bytes Initial, which lie in File from Offset on. Without a file (or
    // for resynchronised bytes, which no longer match the file) nothing more
    // can be read.
    TTagBytes(std::vector<std::uint8_t> Initial, const TFileStream* File = nullptr, std::int64_t Offset = 0);

    // Makes the bytes [At, At + Count) present as far as the file holds them
    // and returns how many of them are.
    std::size_t Ensure(std::size_t At, std::size_t Count);
    const std::uint8_t* Data() const { return FBytes.data(); }
    std::size_t Size() const { return FBytes.size(); }

private:
    std::vector<std::uint8_t> FBytes;
    const TFileStream* FFile;
    std::int64_t FOffset;
    bool FAtEnd = false;
};
