// Reading the frames of a tag: the engine's own layout (major versions 0, 1
// and 4), ID3v2.3's and ID3v2.2's.

#include <algorithm>
#include <cstring>

#include "common/Bytes.h"
#include "platform/FileStream.h"
#include "tags/FrameCompression.h"
#include "tags/FrameLayout.h"
#include "tags/ID3Engine.h"
#include "tags/ID3Tables.h"
#include "tags/SyncSafe.h"
#include "tags/TagBytes.h"
#include "tags/Unsynchronisation.h"

namespace {

struct TFrameLayout {
    std::size_t IdLength;
    std::size_t HeaderLength;
};

TFrameLayout LayoutOf(int Version) { return Version == 2 ? TFrameLayout{3, 6} : TFrameLayout{4, 10}; }

// Where a frame of Size data bytes from Start would end is a plausible frame
// boundary: the end of the frames area, the next frame's identifier or padding
// (zero bytes up to the end of the frames area, as far as the file holds it; a
// zero byte inside a UTF-16 text or a picture is no padding).
bool EndsOnBoundary(TTagBytes& Bytes, std::size_t Start, std::uint64_t Size, std::int64_t AreaEnd) {
    const std::uint64_t end = Start + Size;
    if (end == static_cast<std::uint64_t>(AreaEnd)) return true;
    if (end > static_cast<std::uint64_t>(AreaEnd)) return false;
    const auto at = static_cast<std::size_t>(end);
    const std::size_t have = Bytes.Ensure(at, 4);
    if (have >= 1 && Bytes.Data()[at] == 0) {
        const std::size_t rest = Bytes.Ensure(at, static_cast<std::size_t>(AreaEnd) - at);
        const std::uint8_t* first = Bytes.Data() + at;
        return std::find_if(first, first + rest, [](std::uint8_t b) { return b != 0; }) == first + rest;
    }
    return have == 4 && IsValidFrameID(Bytes.Data() + at);
}

// The data size of a version-4 frame whose header's size field is at Field
// and whose data starts at DataStart, after Extras additional bytes. The
// engine's own layout is a sync-safe size of the data alone. Other taggers
// follow the published layout, whose size counts the additional bytes too,
// and some write plain 32-bit sizes; a reading of theirs is taken only when
// it, and not the engine's own, ends on a frame boundary.
std::uint64_t ReadVersion4Size(TTagBytes& Bytes, const std::uint8_t* Field, std::size_t DataStart, std::uint64_t Extras,
                               std::int64_t AreaEnd) {
    const std::uint64_t sync_safe = SyncSafeDecode(Field, 4);
    const std::uint64_t plain = bytes::GetU32BE(Field);
    if (EndsOnBoundary(Bytes, DataStart, sync_safe, AreaEnd)) return sync_safe;
    const std::uint64_t others[] = {sync_safe - std::min(sync_safe, Extras), plain, plain - std::min(plain, Extras)};
    for (const std::uint64_t size : others)
        if (size != sync_safe && EndsOnBoundary(Bytes, DataStart, size, AreaEnd)) return size;
    return sync_safe;
}

void CopyData(TTagBytes& Bytes, std::size_t& Pos, std::uint64_t Size, TMemoryStream& Data) {
    if (Size == 0) return;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(Size, SIZE_MAX - Pos));
    const std::size_t have = Bytes.Ensure(Pos, want);
    Data.Bytes().assign(Bytes.Data() + Pos, Bytes.Data() + Pos + have);
    Pos += have;
}

// Additional bytes ahead of the data; a file that ends among them gives zeros.
std::uint8_t TakeByte(TTagBytes& Bytes, std::size_t& Pos) {
    if (Bytes.Ensure(Pos, 1) == 0) return 0;
    return Bytes.Data()[Pos++];
}

}  // namespace

TFramesRead TID3Frames::ReadFrames(TTagBytes& Bytes, int Version, std::int64_t Remaining, bool Unsynchronised) {
    Clear();
    const TFrameLayout layout = LayoutOf(Version);
    const std::int64_t area_end = std::max<std::int64_t>(0, Remaining);
    std::size_t pos = 0;
    std::size_t inflate_budget = MaxDecompressedFrameSize;
    while (Remaining > 0) {
        const std::size_t start = pos;
        if (Bytes.Ensure(pos, layout.HeaderLength) < layout.HeaderLength ||
            !IsValidFrameID(Bytes.Data() + pos, layout.IdLength))
            break;
        // A copy: reading further may move the bytes.
        std::uint8_t header[10];
        std::memcpy(header, Bytes.Data() + pos, layout.HeaderLength);
        pos += layout.HeaderLength;

        if (Version == 2) {
            const std::string_view id(reinterpret_cast<const char*>(header), 3);
            const std::uint32_t size = bytes::GetU24BE(header + 3);
            const std::string_view counterpart = V22FrameCounterpart(id);
            if (counterpart.empty()) {
                pos += Bytes.Ensure(pos, size);
            } else {
                TID3Frames_Item& item = Add();
                item.SetName(std::string(counterpart));
                CopyData(Bytes, pos, size, item.Data());
            }
            Remaining -= static_cast<std::int64_t>(pos - start);
            continue;
        }

        TID3Frames_Item& item = Add();
        item.SetName(std::string(reinterpret_cast<const char*>(header), 4));
        const std::uint8_t status = header[8];
        const std::uint8_t format = header[9];
        std::uint64_t size = 0;

        if (Version == 3) {
            // ID3v2.3: a plain size that counts the additional bytes too.
            size = bytes::GetU32BE(header + 4);
            item.SetFlags(frame_flags::FromV23(status, frame_flags::V23Status),
                          frame_flags::FromV23(format, frame_flags::V23Format));
            const std::size_t extras_start = pos;
            if (item.Compress())
                for (int i = 0; i < 4; ++i) TakeByte(Bytes, pos);  // the decompressed size, not needed
            if (item.Encrypted()) item.SetEncryptionID(TakeByte(Bytes, pos));
            if (item.Grouping()) item.SetGroupID(TakeByte(Bytes, pos));
            const std::uint64_t extras = pos - extras_start;
            size = size > extras ? size - extras : 0;
        } else {
            item.SetFlags(status, format);
            const std::size_t extras_start = pos;
            if (item.Grouping()) item.SetGroupID(TakeByte(Bytes, pos));
            if (item.Encrypted()) item.SetEncryptionID(TakeByte(Bytes, pos));
            if (item.DataLengthIndicator())
                for (int i = 0; i < 4; ++i) TakeByte(Bytes, pos);  // read and not used
            const std::uint64_t extras = pos - extras_start;
            size = ReadVersion4Size(Bytes, header + 4, pos, extras, area_end);
        }

        CopyData(Bytes, pos, size, item.Data());
        // In version 4 the header's flag stands for every frame's.
        if (Version != 3 && (item.UnSynchronisation() || Unsynchronised)) {
            auto& data = item.Data().Bytes();
            data = Resynchronise(data.data(), data.size());
        }
        if (item.Encrypted() && FOwner != nullptr && FOwner->OnFrameDecrypt) {
            item.Data().SetPosition(item.Data().Size());
            FOwner->OnFrameDecrypt(item, item.Data());
            item.Data().SetPosition(0);
        }
        if (item.Compress()) {
            try {
                DecompressFrameData(item.Data(), inflate_budget);
                inflate_budget -= static_cast<std::size_t>(item.Data().Size());
            } catch (const EID3Exception& error) {
                throw EID3Exception(std::string(error.what()) + " in frame \"" + item.Name() + "\"");
            }
        }
        Remaining -= static_cast<std::int64_t>(pos - start);
    }
    return {static_cast<std::int64_t>(pos), Remaining};
}
