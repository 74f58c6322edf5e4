// Writing the frames of a tag in the engine's layout: identifier, sync-safe
// size of the data, the two flag bytes, the additional bytes the flags call
// for, then the data (compressed, encrypted and unsynchronised as the flags
// say; a frame that reading could not unpack as it was stored).

#include <optional>

#include "common/Bytes.h"
#include "common/SystemText.h"
#include "tags/FrameCompression.h"
#include "tags/ID3Engine.h"
#include "tags/SyncSafe.h"
#include "tags/Unsynchronisation.h"

namespace orvanta {

std::int64_t TID3Frames::WriteFrames(TStream& Destination) {
    const std::int64_t start = Destination.Position();
    const bool all_unsynchronised = FOwner != nullptr && FOwner->Header().Unsynchronisation();
    for (const auto& item : FItems) {
        const std::optional<TStoredFrame>& stored = item->Stored();
        const bool unsynchronised = item->UnSynchronisation() || all_unsynchronised;
        std::vector<std::uint8_t> data;
        if (stored) {
            // A frame that could not be read goes back as it came: no
            // compression, no encryption, unsynchronised as the tag says.
            data = item->Data().Bytes();
            if (unsynchronised && !stored->Unsynchronised) data = Unsynchronise(data.data(), data.size());
            if (!unsynchronised && stored->Unsynchronised) data = Resynchronise(data.data(), data.size());
        } else {
            TMemoryStream working(item->Data().Bytes());
            if (item->Compress()) CompressFrameData(working);
            if (item->Encrypted() && FOwner != nullptr && FOwner->OnFrameEncrypt) {
                working.SetPosition(working.Size());
                FOwner->OnFrameEncrypt(*item, working);
            }
            data = std::move(working.Bytes());
            if (unsynchronised) data = Unsynchronise(data.data(), data.size());
        }
        if (data.size() > MaxSyncSafe32 || static_cast<std::uint64_t>(item->DataSize()) > MaxSyncSafe32)
            throw EID3Exception("Frame " + Quoted(item->Name()) + " is too large for a tag");

        bytes::Buffer header;
        bytes::PutBytes(header, reinterpret_cast<const std::uint8_t*>(item->Identifier().data()), 4);
        bytes::PutSyncSafe32(header, static_cast<std::uint32_t>(data.size()));
        bytes::PutU8(header, item->StatusFlags());
        bytes::PutU8(header, item->FormatFlags());
        if (item->Grouping()) bytes::PutU8(header, item->GroupID());
        if (item->Encrypted()) bytes::PutU8(header, item->EncryptionID());
        if (item->DataLengthIndicator()) {
            if (stored)
                bytes::PutBytes(header, stored->LengthField.data(), stored->LengthField.size());
            else
                bytes::PutSyncSafe32(header, static_cast<std::uint32_t>(item->DataSize()));
        }
        Destination.Write(header.data(), header.size());
        Destination.Write(data.data(), data.size());
    }
    return Destination.Position() - start;
}

}  // namespace orvanta
