// Writing the in-memory tag back into the file, and erasing it. A tag that
// fits is written over the old one in one write; otherwise, and whenever the
// ID3v1 record changes too (two places of a file cannot change in one write),
// the new file is built whole in a temporary file beside the original and
// then takes its place, so that a failure or a kill at any point leaves the
// original as it was or the new file whole.

#include <algorithm>
#include <memory>
#include <optional>

#include "common/Id3Layout.h"
#include "common/PathText.h"
#include "common/SystemText.h"
#include "platform/FileStream.h"
#include "tags/ID3Engine.h"
#include "tags/ID3V1Record.h"
#include "tags/StreamCopy.h"
#include "tags/SyncSafe.h"
#include "tags/TempFile.h"

namespace orvanta {

namespace {

// The state that writing changes, restored when it fails.
struct TTagState {
    std::uint8_t Version, Revision;
    std::int32_t Size, Padding;
};

}  // namespace

void TID3Engine::EnsureWritable(const char* What) const {
    if (FReadOnlyFile)
        throw EID3Exception(std::string("Cannot ") + What + " the tag of " + Quoted(FFileName) +
                            ": the file is open for reading only");
}

// The whole new tag: header (version 4.0, the layout written here), extended
// header, frames, then padding or the footer; Header.Size patched in.
std::vector<std::uint8_t> TID3Engine::RenderTag() {
    FHeader.SetVersionNumber(4);
    FHeader.SetVersionRevision(0);
    TMemoryStream tag;
    const std::int64_t size_position = FHeader.WriteTo(tag, false);
    FFrames.WriteFrames(tag);
    if (FHeader.FooterPresent()) {
        FPadding = 0;
    } else {
        tag.SetSize(tag.Size() + FPadding);
        tag.SetPosition(tag.Size());
    }
    const std::int64_t size = tag.Size() - static_cast<std::int64_t>(id3::HeaderSize);
    if (static_cast<std::uint64_t>(size) > MaxSyncSafe32)
        throw EID3Exception("The tag of " + Quoted(FFileName) + " is too large to be written");
    FHeader.SetSize(static_cast<std::int32_t>(size));
    if (FHeader.FooterPresent()) FHeader.WriteTo(tag, true);
    const auto size_field = SyncSafeEncode(static_cast<std::uint64_t>(FHeader.Size()), 4);
    std::copy(size_field.begin(), size_field.end(), tag.Bytes().begin() + size_position);
    return std::move(tag.Bytes());
}

void TID3Engine::WriteTag() {
    if (!Active()) return;
    EnsureWritable("write");
    const TTagState saved{FHeader.VersionNumber(), FHeader.VersionRevision(), FHeader.Size(), FPadding};
    try {
        std::vector<std::uint8_t> tag = RenderTag();
        const std::int64_t old_length = FTagInFile ? FTagEnd - FTagOffset : 0;
        const auto new_length = static_cast<std::int64_t>(tag.size());
        const std::optional<TID3V1Placement> record =
            FWriteID3V1 ? std::optional<TID3V1Placement>(PlaceID3V1Record()) : std::nullopt;
        const bool record_changes = record && record->Changes;
        if (FTagInFile && !record_changes && new_length <= old_length &&
            (new_length == old_length || !FHeader.FooterPresent())) {
            // Shorter: the padding grows over the rest of the old tag, so that
            // none of its bytes is left in front of the audio.
            const std::int64_t grow = old_length - new_length;
            if (grow > 0) {
                tag.resize(tag.size() + static_cast<std::size_t>(grow), 0);
                FPadding += static_cast<std::int32_t>(grow);
                FHeader.SetSize(FHeader.Size() + static_cast<std::int32_t>(grow));
                const auto size = SyncSafeEncode(static_cast<std::uint64_t>(FHeader.Size()), 4);
                std::copy(size.begin(), size.end(), tag.begin() + id3::SizeOffset);
            }
            WriteInPlace(tag);
        } else {
            RewriteWithTag(tag, record_changes ? &*record : nullptr);
            FTagOffset = 0;
        }
        FTagLength = static_cast<std::int64_t>(tag.size());
        FTagEnd = FTagOffset + FTagLength;
        FTagInFile = true;
    } catch (...) {
        FHeader.SetVersionNumber(saved.Version);
        FHeader.SetVersionRevision(saved.Revision);
        FHeader.SetSize(saved.Size);
        FPadding = saved.Padding;
        throw;
    }
    if (OnWriteTag) OnWriteTag(*this);
}

void TID3Engine::WriteInPlace(const std::vector<std::uint8_t>& Tag) {
    try {
        FFile->SetPosition(FTagOffset);
        FFile->Write(Tag.data(), Tag.size());
    } catch (const EFileStreamError& error) {
        throw EID3Exception("Cannot write the tag of " + Quoted(FFileName) + ": " + error.what());
    }
}

// The new tag at the start, then the file without its old tag; with Record,
// the file up to the record's place and then the new record.
void TID3Engine::RewriteWithTag(const std::vector<std::uint8_t>& Tag, const TID3V1Placement* Record) {
    ReplaceFile(
        [&](TStream& out) {
            out.Write(Tag.data(), Tag.size());
            const std::int64_t end = Record ? Record->Offset : FFile->Size();
            if (FTagInFile) {
                CopyRange(out, 0, FTagOffset);
                CopyRange(out, FTagEnd, end);
            } else {
                CopyRange(out, 0, end);
            }
            if (Record) out.Write(Record->Record.data(), Record->Record.size());
        },
        "write");
}

void TID3Engine::EraseTag() {
    if (!Active()) return;
    if (FTagInFile) {
        EnsureWritable("erase");
        ReplaceFile(
            [&](TStream& out) {
                CopyRange(out, 0, FTagOffset);
                CopyRange(out, FTagEnd, FFile->Size());
            },
            "erase");
        // The file has no ID3v2 tag now; Header and Frames still describe the
        // one that was erased.
        FTagInFile = false;
        FTagLength = 0;
        FTagEnd = FTagOffset;
    }
    if (OnEraseTag) OnEraseTag(*this);
}

void TID3Engine::CopyRange(TStream& Out, std::int64_t From, std::int64_t To) {
    if (To <= From) return;
    FFile->SetPosition(From);
    CopyStreamBlocks(*FFile, Out, To - From);
}

// Builds the new content in a temporary file beside the song and puts it in
// the song's place in one step (TTempFile::Replace); the engine then works on
// the new file through the temporary file's own descriptor, whose lock it
// keeps while active. A song that is a symbolic link is replaced at the
// link's target, so that the link stays a link. A rewrite killed on the way
// leaves no temporary file where the file system has unnamed files (but for
// the moment between naming the finished file and the rename); elsewhere, and
// then, the next rewrite in the folder removes what it left.
void TID3Engine::ReplaceFile(const std::function<void(TStream& Out)>& Build, const char* What) {
    const std::string failure = std::string("Cannot ") + What + " the tag of " + Quoted(FFileName) + ": ";
    TFileDescriptor replaced;
    try {
        const std::string target = ReplacementTarget(FFileName);
        const std::string folder = FolderOfFile(target);
        RemoveTempFileLeftovers(folder);
        TTempFile temp(folder);
        Build(temp.Stream());
        replaced = temp.Replace(target);
    } catch (const EFileStreamError& error) {
        throw EID3Exception(failure + error.what());
    }
    FFile = std::make_unique<TFileStream>(std::move(replaced), FFileName);
}

}  // namespace orvanta
