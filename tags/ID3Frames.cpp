/*
 * Holds a tag's frames in order and gives their data as text, flag bytes or copies. A frame's
 * bytes lie in its own FData or, after SetDataFrom, in a range of the reader's buffer that is
 * copied only when Detach runs; until then that buffer must stay alive with those bytes in place.
 * Setting a text or copying into a frame drops the pending range, or a later Detach would
 * overwrite the new bytes. Clear resets and pools frames for Add to hand out again, so references
 * to items must not be used after it.
 */
#include "tags/ID3Frames.h"

#include <algorithm>
#include <cstring>

#include "tags/FrameLayout.h"
#include "tags/ID3Exception.h"
#include "tags/ID3Tables.h"
#include "tags/TextPayload.h"

namespace orvanta {

namespace {

// What a cleared collection keeps for its next items.
constexpr std::size_t MaxSpareItems = 64;
// Compared with a buffer's capacity, in bytes: 4096. With 64 spare items the pool keeps at most 64
// times 4096 bytes, 256 KB, of frame buffers.
constexpr std::size_t MaxKeptData = std::size_t{4} << 10;

}  // namespace

TID3Frames_Item::TID3Frames_Item(TID3Frames* Collection) : FCollection(Collection) {}

void TID3Frames_Item::Assign(const TID3Frames_Item& Source) {
    if (&Source == this) return;
    FIdentifier = Source.FIdentifier;
    FCompress = Source.FCompress;
    FEncrypted = Source.FEncrypted;
    FEncryptionID = Source.FEncryptionID;
    FFileAlterDiscardable = Source.FFileAlterDiscardable;
    FGroupID = Source.FGroupID;
    FGrouping = Source.FGrouping;
    FReadOnly = Source.FReadOnly;
    FTagAlterDiscardable = Source.FTagAlterDiscardable;
    FUnSynchronisation = Source.FUnSynchronisation;
    FDataLengthIndicator = Source.FDataLengthIndicator;
    FStored = Source.FStored;
    FSource = {};
    FData.Bytes() = Source.Data().Bytes();
    FData.SetPosition(0);
}

std::string TID3Frames_Item::Name() const {
    const auto end = std::find(FIdentifier.begin(), FIdentifier.end(), '\0');
    return std::string(FIdentifier.begin(), end);
}

// A value under four characters leaves the old identifier; a longer one is cut, so "TIT2X" stores
// TIT2.
void TID3Frames_Item::SetName(const std::string& Value) {
    if (Value.size() < 4) return;
    std::copy_n(Value.begin(), 4, FIdentifier.begin());
}

std::string TID3Frames_Item::DisplayName() const {
    const std::string name = Name();
    if (name.empty()) return "TID3Frames_Item";
    std::string description;
    return FrameDescription(name, description) ? description : name;
}

void TID3Frames_Item::SetCompress(bool Value) {
    FCompress = Value;
    FDataLengthIndicator = true;
}

// Sets the flag along with the ID, even for an ID of 0, because WriteFrames puts out the ID byte
// only for a frame marked encrypted.
void TID3Frames_Item::SetEncryptionID(std::uint8_t Value) {
    FEncryptionID = Value;
    FEncrypted = true;
}

void TID3Frames_Item::SetGroupID(std::uint8_t Value) {
    FGroupID = Value;
    FGrouping = true;
}

std::string TID3Frames_Item::AsText() const {
    // A stored frame holds its bytes as they came, perhaps still compressed or encrypted, so they
    // are not parsed as text.
    if (FStored) return {};
    Detach();
    return ReadTextPayload(FData).Text;
}

void TID3Frames_Item::SetAsText(const std::string& Value) {
    // WriteFrames neither compresses nor encrypts a stored frame; new text is plain data and has
    // to take the normal path.
    FStored.reset();
    FSource = {};
    WriteTextPayload(0, Value, FData);
}

std::string TID3Frames_Item::AsUnicodeText() const {
    if (FStored) return {};
    Detach();
    return UnicodeTextOfPayload(FData);
}

void TID3Frames_Item::SetAsUnicodeText(const std::string& Utf8) {
    FStored.reset();
    FSource = {};
    WriteUnicodeTextPayload(Utf8, FData);
}

void TID3Frames_Item::SetDataFrom(const TReadBuffer& Buffer, std::size_t Offset, std::size_t Length) {
    FData.Clear();
    // An offset rather than a pointer into the bytes, so the range survives a reallocation when
    // the buffer grows.
    FSource = {&Buffer, Offset, Length};
}

void TID3Frames_Item::Detach() const {
    if (FSource.Buffer == nullptr) return;
    const auto first = FSource.Buffer->begin() + static_cast<std::ptrdiff_t>(FSource.Offset);
    FData.Bytes().assign(first, first + static_cast<std::ptrdiff_t>(FSource.Length));
    FData.SetPosition(0);
    FSource = {};
}

std::uint8_t TID3Frames_Item::StatusFlags() const {
    namespace bit = frame_flags;
    return static_cast<std::uint8_t>((FTagAlterDiscardable ? bit::TagAlterDiscardable : 0) |
                                     (FFileAlterDiscardable ? bit::FileAlterDiscardable : 0) |
                                     (FReadOnly ? bit::ReadOnly : 0));
}

std::uint8_t TID3Frames_Item::FormatFlags() const {
    namespace bit = frame_flags;
    return static_cast<std::uint8_t>(
        (FGrouping ? bit::Grouping : 0) | (FCompress ? bit::Compress : 0) | (FEncrypted ? bit::Encrypted : 0) |
        (FUnSynchronisation ? bit::UnSynchronisation : 0) | (FDataLengthIndicator ? bit::DataLengthIndicator : 0));
}

// Bits other than the named ones are dropped, so StatusFlags and FormatFlags do not give them
// back.
void TID3Frames_Item::SetFlags(std::uint8_t Status, std::uint8_t Format) {
    FTagAlterDiscardable = (Status & frame_flags::TagAlterDiscardable) != 0;
    FFileAlterDiscardable = (Status & frame_flags::FileAlterDiscardable) != 0;
    FReadOnly = (Status & frame_flags::ReadOnly) != 0;
    FGrouping = (Format & frame_flags::Grouping) != 0;
    FCompress = (Format & frame_flags::Compress) != 0;
    FEncrypted = (Format & frame_flags::Encrypted) != 0;
    FUnSynchronisation = (Format & frame_flags::UnSynchronisation) != 0;
    FDataLengthIndicator = (Format & frame_flags::DataLengthIndicator) != 0;
}

void TID3Frames_Item::Reset() {
    FIdentifier = {};
    SetFlags(0, 0);
    FEncryptionID = 0;
    FGroupID = 0;
    FStored.reset();
    FSource = {};
    // A large buffer goes; a small one serves the next frame.
    if (FData.Bytes().capacity() > MaxKeptData)
        FData = TMemoryStream();
    else
        FData.Clear();
}

TID3Frames::TID3Frames(TID3Engine* Owner) : FOwner(Owner) {}

TID3Frames_Item& TID3Frames::Add() {
    if (FSpare.empty()) {
        FItems.push_back(std::make_unique<TID3Frames_Item>(this));
    } else {
        FItems.push_back(std::move(FSpare.back()));
        FSpare.pop_back();
    }
    return *FItems.back();
}

void TID3Frames::Clear() {
    for (auto& item : FItems) {
        // With 100 items and an empty pool, 64 are pooled and the clear below destroys the other
        // 36.
        if (FSpare.size() >= MaxSpareItems) break;
        item->Reset();
        FSpare.push_back(std::move(item));
    }
    FItems.clear();
}

TID3Frames_Item& TID3Frames::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EID3Exception("List index out of bounds (" + std::to_string(Index) + ")");
    return *FItems[static_cast<std::size_t>(Index)];
}

void TID3Frames::Delete(int Index) {
    // Called for its range check alone: it throws before erase could get a bad iterator.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

TID3Frames_Item* TID3Frames::FindFrame(const std::string& Id) const {
    // The comparison below reads four bytes of Id, so a shorter one must not reach it. Among
    // duplicates the first in the list wins.
    if (Id.size() != 4) return nullptr;
    for (const auto& item : FItems)
        if (std::memcmp(item->Identifier().data(), Id.data(), 4) == 0) return item.get();
    return nullptr;
}

void TID3Frames::Detach() const {
    for (const auto& item : FItems) item->Detach();
}

void TID3Frames::Assign(const TID3Frames& Source) {
    // Without this, Clear would empty the source before it is copied.
    if (&Source == this) return;
    Clear();
    for (const auto& item : Source.FItems) Add().Assign(*item);
}

}  // namespace orvanta
