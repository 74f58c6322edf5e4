// Reading the frames of a tag: the engine's own layout (major versions 0, 1
// and 4), ID3v2.3's and ID3v2.2's.

#include <algorithm>
#include <array>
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

namespace orvanta {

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
bool EndsOnBoundary(TTagBytes& Bytes, std::size_t Start, std::uint64_t Size) {
    const std::uint64_t end = Start + Size;
    if (end == Bytes.Length()) return true;
    if (end > Bytes.Length()) return false;
    const auto at = static_cast<std::size_t>(end);
    const std::size_t have = Bytes.Ensure(at, 4);
    if (have >= 1 && Bytes.Data()[at] == 0) return Bytes.ZerosFrom(at) == Bytes.Available(at);
    return have == 4 && IsValidFrameID(Bytes.Data() + at);
}

// The data size of a version-4 frame whose header's size field is Field and
// whose data starts at DataStart, after Extras additional bytes. The engine's
// own layout is a sync-safe size of the data alone. Other taggers follow the
// published layout, whose size counts the additional bytes too, and some
// write plain 32-bit sizes; a reading of theirs is taken only when it, and
// not the engine's own, ends on a frame boundary.
std::uint64_t ReadVersion4Size(TTagBytes& Bytes, const std::uint8_t* Field, std::size_t DataStart,
                               std::uint64_t Extras) {
    const std::uint64_t sync_safe = bytes::TByteReader(Field, 4).SyncSafe32();
    const std::uint64_t plain = bytes::TByteReader(Field, 4).U32BE();
    if (EndsOnBoundary(Bytes, DataStart, sync_safe)) return sync_safe;
    const std::uint64_t others[] = {sync_safe - std::min(sync_safe, Extras), plain, plain - std::min(plain, Extras)};
    for (const std::uint64_t size : others)
        if (size != sync_safe && EndsOnBoundary(Bytes, DataStart, size)) return size;
    return sync_safe;
}

// The additional bytes that a frame's flags (in the engine's bits) put ahead
// of its data, in the order of the frame's version.
std::size_t AdditionalBytes(int Version, std::uint8_t Format) {
    using namespace frame_flags;
    const std::size_t group = (Format & Grouping) != 0 ? 1 : 0;
    const std::size_t method = (Format & Encrypted) != 0 ? 1 : 0;
    // ID3v2.3's decompressed size comes with compression; version 4 says so
    // by its own flag.
    const std::uint8_t length_flag = Version == 3 ? Compress : DataLengthIndicator;
    const std::size_t length = (Format & length_flag) != 0 ? 4 : 0;
    return group + method + length;
}

// The frame's data: left in the buffer that outlives the reading, where the
// bytes are read into one, until the item's data is asked for.
void CopyData(TTagBytes& Bytes, std::size_t& Pos, std::uint64_t Size, TID3Frames_Item& Item) {
    if (Size == 0) return;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(Size, SIZE_MAX - Pos));
    const std::size_t have = Bytes.Ensure(Pos, want);
    if (const TReadBuffer* lasting = Bytes.Lasting())
        Item.SetDataFrom(*lasting, Bytes.LastingOffset() + Pos, have);
    else
        Item.Data().Bytes().assign(Bytes.Data() + Pos, Bytes.Data() + Pos + have);
    Pos += have;
}

// Additional bytes ahead of the data; a file that ends among them gives zeros.
std::uint8_t TakeByte(TTagBytes& Bytes, std::size_t& Pos) {
    if (Bytes.Ensure(Pos, 1) == 0) return 0;
    return Bytes.Data()[Pos++];
}

}  // namespace

// Frames are read only inside the area: a frame whose header, additional
// bytes or data would run past its end ends the reading there, as padding
// does, and the rest of the area counts as padding.
TFramesRead TID3Frames::ReadFrames(TTagBytes& Bytes, int Version, bool Unsynchronised) {
    Clear();
    const TFrameLayout layout = LayoutOf(Version);
    const std::size_t area_end = Bytes.Length();
    std::size_t pos = 0;
    std::size_t inflate_budget = MaxDecompressedFrameSize;
    while (pos < area_end) {
        const std::size_t start = pos;
        if (Bytes.Ensure(pos, layout.HeaderLength) < layout.HeaderLength ||
            !IsValidFrameID(Bytes.Data() + pos, layout.IdLength))
            break;
        // A copy: reading further may move the bytes.
        std::uint8_t header[10];
        std::memcpy(header, Bytes.Data() + pos, layout.HeaderLength);
        bytes::TByteReader in(header, layout.HeaderLength);
        in.Skip(layout.IdLength);
        pos += layout.HeaderLength;

        if (Version == 2) {
            const std::uint32_t size = in.U24BE();
            if (size > area_end - pos) {
                pos = start;
                break;
            }
            const std::string_view counterpart =
                V22FrameCounterpart(std::string_view(reinterpret_cast<const char*>(header), 3));
            if (counterpart.empty()) {
                pos += Bytes.Ensure(pos, size);
            } else {
                TID3Frames_Item& item = Add();
                item.SetName(std::string(counterpart));
                CopyData(Bytes, pos, size, item);
            }
            continue;
        }

        const std::uint8_t* size_field = header + 4;
        // ID3v2.3: a plain size that counts the additional bytes too.
        const std::uint32_t v3_size = in.U32BE();
        std::uint8_t status = in.U8();
        std::uint8_t format = in.U8();
        if (Version == 3) {
            status = frame_flags::FromV23(status, frame_flags::V23Status);
            format = frame_flags::FromV23(format, frame_flags::V23Format);
        }
        const std::size_t additional = AdditionalBytes(Version, format);
        if (additional > area_end - pos || (Version == 3 && v3_size > area_end - pos)) {
            pos = start;
            break;
        }
        std::uint8_t group_id = 0;
        std::uint8_t encryption_id = 0;
        // Not used, unless the frame cannot be unpacked and is kept as stored.
        std::array<std::uint8_t, 4> length_field{};
        const std::size_t extras_start = pos;
        if (Version == 3) {
            if ((format & frame_flags::Compress) != 0) {
                // The decompressed size, a plain integer; the engine's layout writes it sync-safe.
                for (std::uint8_t& b : length_field) b = TakeByte(Bytes, pos);
                const auto length = static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(bytes::GetU32BE(length_field.data()), MaxSyncSafe32));
                bytes::Buffer sync_safe;
                bytes::PutSyncSafe32(sync_safe, length);
                std::copy(sync_safe.begin(), sync_safe.end(), length_field.begin());
            }
            if ((format & frame_flags::Encrypted) != 0) encryption_id = TakeByte(Bytes, pos);
            if ((format & frame_flags::Grouping) != 0) group_id = TakeByte(Bytes, pos);
        } else {
            if ((format & frame_flags::Grouping) != 0) group_id = TakeByte(Bytes, pos);
            if ((format & frame_flags::Encrypted) != 0) encryption_id = TakeByte(Bytes, pos);
            if ((format & frame_flags::DataLengthIndicator) != 0)
                for (std::uint8_t& b : length_field) b = TakeByte(Bytes, pos);
        }
        const std::uint64_t extras = pos - extras_start;
        const std::uint64_t size =
            Version == 3 ? (v3_size > extras ? v3_size - extras : 0) : ReadVersion4Size(Bytes, size_field, pos, extras);
        if (size > area_end - pos) {
            pos = start;
            break;
        }

        TID3Frames_Item& item = Add();
        item.SetName(std::string(reinterpret_cast<const char*>(header), 4));
        item.SetFlags(status, format);
        if (item.Grouping()) item.SetGroupID(group_id);
        if (item.Encrypted()) item.SetEncryptionID(encryption_id);
        CopyData(Bytes, pos, size, item);
        // In version 4 the header's flag stands for every frame's.
        const bool unsynchronised = Version != 3 && (item.UnSynchronisation() || Unsynchronised);
        // The bytes as stored, for a frame that turns out not to unpack.
        std::vector<std::uint8_t> stored;
        if (item.Compress()) stored = item.Data().Bytes();
        if (unsynchronised) {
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
            } catch (const EFrameDataError& error) {
                // One damaged frame costs only itself: the others are read,
                // and this one is written back as it was.
                item.Data().Bytes() = std::move(stored);
                item.Data().SetPosition(0);
                item.KeepAsStored({error.Reason(), length_field, unsynchronised});
            }
        }
    }
    return {static_cast<std::int64_t>(pos), static_cast<std::int64_t>(area_end - pos)};
}

}  // namespace orvanta
