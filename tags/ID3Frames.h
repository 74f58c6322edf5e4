#pragma once
// The frames of a tag in memory: one item per frame, in file order, each with
// its identifier, flags, additional bytes and data.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MemoryStream.h"
#include "tags/TagBytes.h"

namespace orvanta {

class TID3Engine;
class TID3Frames;
class TTagBytes;

// A frame that reading could not unpack (its compressed data is damaged, or
// would unpack past the engine's limit). Its item keeps the frame's data as
// it lies in the file, so that writing the tag back puts the same bytes back.
struct TStoredFrame {
    std::string Reason;                         // why it was not read, for the user
    std::array<std::uint8_t, 4> LengthField{};  // its data length indicator, sync-safe, as stored
    bool Unsynchronised = false;                // whether the kept data is still unsynchronised
};

class TID3Frames_Item {
public:
    explicit TID3Frames_Item(TID3Frames* Collection);
    TID3Frames_Item(const TID3Frames_Item&) = delete;
    TID3Frames_Item& operator=(const TID3Frames_Item&) = delete;
    virtual ~TID3Frames_Item() = default;

    // Copies the identifier, every flag, the additional bytes and the data.
    virtual void Assign(const TID3Frames_Item& Source);
    // What a collection editor shows: the frame-name table's description, the
    // identifier when the table has none, "TID3Frames_Item" without a name.
    virtual std::string DisplayName() const;

    // The identifier's characters: four, or empty for an item never named.
    std::string Name() const;
    // Ignored for fewer than four characters; only the first four are kept.
    void SetName(const std::string& Value);
    const std::array<char, 4>& Identifier() const { return FIdentifier; }

    bool Compress() const { return FCompress; }
    // Also sets DataLengthIndicator, whatever the new value.
    void SetCompress(bool Value);
    bool Encrypted() const { return FEncrypted; }
    void SetEncrypted(bool Value) { FEncrypted = Value; }
    std::uint8_t EncryptionID() const { return FEncryptionID; }
    // Also sets Encrypted.
    void SetEncryptionID(std::uint8_t Value);
    bool FileAlterDiscardable() const { return FFileAlterDiscardable; }
    void SetFileAlterDiscardable(bool Value) { FFileAlterDiscardable = Value; }
    std::uint8_t GroupID() const { return FGroupID; }
    // Also sets Grouping.
    void SetGroupID(std::uint8_t Value);
    bool Grouping() const { return FGrouping; }
    void SetGrouping(bool Value) { FGrouping = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool TagAlterDiscardable() const { return FTagAlterDiscardable; }
    void SetTagAlterDiscardable(bool Value) { FTagAlterDiscardable = Value; }
    bool UnSynchronisation() const { return FUnSynchronisation; }
    void SetUnSynchronisation(bool Value) { FUnSynchronisation = Value; }
    bool DataLengthIndicator() const { return FDataLengthIndicator; }
    void SetDataLengthIndicator(bool Value) { FDataLengthIndicator = Value; }
    std::int32_t DataSize() const {
        return static_cast<std::int32_t>(FSource.Buffer != nullptr ? FSource.Length : FData.Size());
    }
    void SetDataSize(std::int32_t) {}  // the size follows the data

    // Empty for a frame kept as stored. Setting a text makes the item an
    // ordinary text frame again.
    std::string AsText() const;
    void SetAsText(const std::string& Value);
    // The same text as the frame holds it, in UTF-8 (any encoding decoded).
    // Setting one writes encoding 0 where Latin-1 holds it, else UTF-16.
    std::string AsUnicodeText() const;
    void SetAsUnicodeText(const std::string& Utf8);

    // Set for a frame that reading could not unpack; Data then holds its bytes
    // as stored (compressed, encrypted), and writing puts them back as they are.
    const std::optional<TStoredFrame>& Stored() const { return FStored; }
    void KeepAsStored(TStoredFrame Stored) { FStored = std::move(Stored); }

    TMemoryStream& Data() {
        Detach();
        return FData;
    }
    const TMemoryStream& Data() const {
        Detach();
        return FData;
    }
    // Takes Length bytes of Buffer from Offset as the item's data, copied into
    // the item's own stream only when the data is first asked for: reading a
    // tag copies no picture that no one looks at. Buffer must hold those bytes
    // unchanged until then, or until Detach.
    void SetDataFrom(const TReadBuffer& Buffer, std::size_t Offset, std::size_t Length);
    // Copies data still taken from a buffer into the item's own stream.
    void Detach() const;

    // The two flag bytes as written: status 0x40 tag alter, 0x20 file alter,
    // 0x10 read-only; format 0x40 grouping, 0x08 compression, 0x04 encryption,
    // 0x02 unsynchronisation, 0x01 data length indicator.
    std::uint8_t StatusFlags() const;
    std::uint8_t FormatFlags() const;
    // Sets the eight flags from the two bytes, without the setters' side effects.
    void SetFlags(std::uint8_t Status, std::uint8_t Format);

    TID3Frames* Collection() const { return FCollection; }

private:
    friend class TID3Frames;
    // Back to the state of a new item, for its collection to use again.
    void Reset();

    TID3Frames* FCollection;
    std::array<char, 4> FIdentifier{};
    bool FCompress = false;
    bool FEncrypted = false;
    std::uint8_t FEncryptionID = 0;
    bool FFileAlterDiscardable = false;
    std::uint8_t FGroupID = 0;
    bool FGrouping = false;
    bool FReadOnly = false;
    bool FTagAlterDiscardable = false;
    bool FUnSynchronisation = false;
    bool FDataLengthIndicator = false;
    std::optional<TStoredFrame> FStored;
    mutable TMemoryStream FData;
    // The bytes in a buffer that are the data until Detach copies them.
    struct TDataSource {
        const TReadBuffer* Buffer = nullptr;
        std::size_t Offset = 0;
        std::size_t Length = 0;
    };
    mutable TDataSource FSource;
};

// What reading the frames found.
struct TFramesRead {
    std::int64_t Stop = 0;       // offset in the frame bytes where reading stopped
    std::int64_t Remaining = 0;  // bytes of the frames area left after the last frame
};

class TID3Frames {
public:
    explicit TID3Frames(TID3Engine* Owner);
    TID3Frames(const TID3Frames&) = delete;
    TID3Frames& operator=(const TID3Frames&) = delete;
    virtual ~TID3Frames() = default;

    TID3Frames_Item& Add();
    // Raises "List index out of bounds (%d)" outside 0..Count-1.
    TID3Frames_Item& Items(int Index) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    // Removes every item. The items are kept for the collection's next ones,
    // so that reading one tag after another does not make them anew.
    void Clear();
    // Every item's data in its own stream, none taken from a buffer any more.
    void Detach() const;
    void Delete(int Index);
    // The first item whose identifier equals Id byte for byte, or nullptr.
    TID3Frames_Item* FindFrame(const std::string& Id) const;
    // Clears the collection and adds a copy of each of Source's items.
    void Assign(const TID3Frames& Source);
    TID3Engine* Owner() const { return FOwner; }

    // Reads frames from the frames area of a tag of the given major version
    // (2: ID3v2.2 layout, 3: ID3v2.3, others the engine's own), replacing the
    // collection; no frame is read past the area's end. Unsynchronised: the
    // tag header says that every frame's data is unsynchronised (version 4).
    TFramesRead ReadFrames(TTagBytes& Bytes, int Version, bool Unsynchronised = false);
    // Writes every frame at the stream's position in the engine's layout;
    // returns the bytes written. Frames are unsynchronised where their own
    // flag or the owner's header says so.
    std::int64_t WriteFrames(TStream& Destination);

private:
    TID3Engine* FOwner;
    std::vector<std::unique_ptr<TID3Frames_Item>> FItems;
    // Cleared items, for Add to give out again.
    std::vector<std::unique_ptr<TID3Frames_Item>> FSpare;
};

}  // namespace orvanta
