/*
 * Turns the text record of a player's copies into entries and back, and keeps that record current
 * while an export changes the player. Reading goes from the opened root folder through type and
 * size checks to the parser, which gives either a list of copies or a damaged record without any.
 * During an export the keeper joins the copies found at the start, the sources reported for
 * converted songs and the file status after each batch. A source has to be reported before its
 * copy is appended, and the first append writes the base record itself if nothing has done so yet.
 */
#include "device_export/PlayerRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "common/SystemText.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "platform/FileDescriptor.h"
#include "platform/ShortNames.h"

namespace orvanta {

namespace {

constexpr std::string_view kHeader = "orvanta-export-record 1";
constexpr std::string_view kCopyKind = "copy";
constexpr std::string_view kConvertedKind = "converted";

// The next tab-separated field of Line, taken off it.
std::string_view NextField(std::string_view& Line) {
    const std::size_t tab = Line.find('\t');
    const std::string_view field = Line.substr(0, tab);
    // Without a tab the rest of the line is the field and Line becomes empty, so a missing field
    // reads as an empty one, which ParseNumber refuses.
    Line = tab == std::string_view::npos ? std::string_view() : Line.substr(tab + 1);
    return field;
}

// The whole field must be the number: "12x", "+5", an empty field and a value too large for the
// type all give nothing.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view Text) {
    Number value{};
    if (Text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (error != std::errc() || end != Text.data() + Text.size()) return std::nullopt;
    return value;
}

// A line of the record: nothing (a line of an unknown kind, or an entry of a
// name that no file of the root can have), an entry, or a line that is none.
enum class TLine { Skipped, Entry, Invalid };

// Copy is set only when the result is Entry. The numbers are checked before the name, so a line
// with an unusable name is skipped only if the rest of it is well formed; otherwise it is invalid.
TLine ParseLine(std::string_view Line, TRecordedCopy& Copy) {
    const std::string_view kind = NextField(Line);
    // A blank line ends up here too, so one in the middle of the record makes the whole record
    // damaged.
    if (kind.empty()) return TLine::Invalid;
    const bool converted = kind == kConvertedKind;
    if (kind != kCopyKind && !converted) return TLine::Skipped;
    const std::string_view name = NextField(Line);
    const auto size = ParseNumber<std::uint64_t>(NextField(Line));
    const auto time = ParseNumber<std::int64_t>(NextField(Line));
    if (!size || !time) return TLine::Invalid;
    std::optional<TConvertedSource> source;
    if (converted) {
        const auto source_size = ParseNumber<std::uint64_t>(NextField(Line));
        const auto source_time = ParseNumber<std::int64_t>(NextField(Line));
        const std::string_view quality = NextField(Line);
        // The rest of the line is the path, tabs and all.
        if (!source_size || !source_time || quality.empty() || Line.empty()) return TLine::Invalid;
        source = TConvertedSource{std::string(Line), *source_size, *source_time, std::string(quality)};
    } else if (!Line.empty()) {
        // A plain copy has no fields after its time; more text there makes the line invalid.
        return TLine::Invalid;
    }
    if (!IsPlainFileName(name)) return TLine::Skipped;
    Copy = {std::string(name), *size, *time, std::move(source)};
    return TLine::Entry;
}

}  // namespace

bool IsPlainFileName(std::string_view Name) {
    if (Name.empty() || Name == "." || Name == "..") return false;
    for (const char c : Name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast lets UTF-8 names through.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool SameModificationTime(std::int64_t Recorded, std::int64_t Now) {
    constexpr std::int64_t kHour = 3600;
    constexpr std::int64_t kDay = 24 * kHour;
    constexpr std::int64_t kStep = 2;
    // The distance of any two times, without overflow (in unsigned 64-bit
    // arithmetic it is exact); no shift is more than a day.
    const auto distance = Now >= Recorded ? static_cast<std::uint64_t>(Now) - static_cast<std::uint64_t>(Recorded)
                                          : static_cast<std::uint64_t>(Recorded) - static_cast<std::uint64_t>(Now);
    // Past this check the distance is at most 86402 seconds, so the casts and the negation below
    // cannot overflow.
    if (distance > static_cast<std::uint64_t>(kDay + kStep)) return false;
    const std::int64_t difference =
        Now >= Recorded ? static_cast<std::int64_t>(distance) : -static_cast<std::int64_t>(distance);
    // Rounds to the nearest whole hour, away from zero at the half. A difference of 7201 gives
    // (7201 + 1800) / 3600 = 2 hours and a rest of 1, which is equal; 1800 gives 1 hour and a rest
    // of -1800, which is not.
    const std::int64_t hours = (difference + (difference >= 0 ? kHour / 2 : -kHour / 2)) / kHour;
    const std::int64_t rest = difference - hours * kHour;
    return rest >= -kStep && rest <= kStep;
}

TPlayerRecord TPlayerRecord::Parse(std::string_view Text) {
    TPlayerRecord record;
    // Damaged until the loop has ended: the early returns below carry this state and an empty
    // list, since the entries gather in a local vector first.
    record.FState = TState::Damaged;
    if (Text.size() > kMaxBytes) return record;
    const std::size_t header_end = Text.find('\n');
    if (header_end == std::string_view::npos || Text.substr(0, header_end) != kHeader) return record;
    std::unordered_map<std::string, std::size_t> by_name;
    std::vector<TRecordedCopy> copies;
    for (std::size_t at = header_end + 1; at < Text.size();) {
        const std::size_t end = Text.find('\n', at);
        const bool whole = end != std::string_view::npos;
        const std::string_view line = Text.substr(at, whole ? end - at : std::string_view::npos);
        at = whole ? end + 1 : Text.size();
        TRecordedCopy copy;
        const TLine parsed = ParseLine(line, copy);
        if (parsed == TLine::Invalid) {
            // A last line cut short by a kill is no damage; any other is.
            if (!whole) break;
            return record;
        }
        if (parsed != TLine::Entry) continue;
        // The map holds each name's place in copies, so a repeated name overwrites its entry
        // there. Lines for A, B and A again give A with the last figures, then B.
        const auto [it, added] = by_name.emplace(copy.Name, copies.size());
        if (added)
            copies.push_back(std::move(copy));
        else
            copies[it->second] = std::move(copy);
    }
    record.FState = TState::Read;
    record.FCopies = std::move(copies);
    return record;
}

TPlayerRecord TPlayerRecord::ReadFrom(int Root) {
    TPlayerRecord absent;
    TFileDescriptor folder(::openat(Root, kTemporaryFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.IsOpen()) {
        // No folder, or something else than a folder under its name, means no record; any other
        // error, such as a refused permission, counts as damage.
        if (errno != ENOENT && errno != ENOTDIR) absent.FState = TState::Damaged;
        return absent;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; the check for a
    // regular file then turns it down.
    TFileDescriptor file(::openat(folder.Handle(), kRecordFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        if (errno != ENOENT) absent.FState = TState::Damaged;
        return absent;
    }
    TPlayerRecord damaged;
    damaged.FState = TState::Damaged;
    struct stat status {};
    if (::fstat(file.Handle(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > kMaxBytes)
        return damaged;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Handle(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return damaged;
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked again while reading, because the file can grow after fstat gave its size.
        if (text.size() > kMaxBytes) return damaged;
    }
    return Parse(text);
}

std::string TPlayerRecord::RenderLines(const std::vector<TRecordedCopy>& Copies) {
    std::string text;
    for (const auto& copy : Copies) {
        // Parse would skip such a name, and a tab or line feed in it would break the line into
        // other fields or entries.
        if (!IsPlainFileName(copy.Name)) continue;
        const TConvertedSource* source = copy.Source ? &*copy.Source : nullptr;
        // A path or quality that would break the line leaves the copy a plain one.
        if (source && (source->Path.empty() || source->Path.find('\n') != std::string::npos ||
                       source->Quality.empty() || source->Quality.find_first_of("\t\n") != std::string::npos))
            source = nullptr;
        text += std::string(source ? kConvertedKind : kCopyKind) + "\t" + copy.Name + "\t" + std::to_string(copy.Size) +
                "\t" + std::to_string(copy.ModificationTime);
        if (source)
            text += "\t" + std::to_string(source->Size) + "\t" + std::to_string(source->ModificationTime) + "\t" +
                    source->Quality + "\t" + source->Path;
        text += "\n";
    }
    return text;
}

std::string TPlayerRecord::Render(const std::vector<TRecordedCopy>& Copies) {
    return std::string(kHeader) + "\n" + RenderLines(Copies);
}

namespace {

void WriteAll(int File, const std::string& Text, const std::string& Path) {
    for (std::size_t at = 0; at < Text.size();) {
        const ssize_t wrote = ::write(File, Text.data() + at, Text.size() - at);
        if (wrote < 0 && errno == EINTR) continue;
        // A write that takes no bytes sets no errno, so it is reported as a full disk instead of
        // being tried forever.
        if (wrote <= 0) throw EExportError(FileErrorText("Cannot write %s", Path, wrote < 0 ? errno : ENOSPC));
        at += static_cast<std::size_t>(wrote);
    }
}

}  // namespace

TRecordKeeper::TRecordKeeper(TDestinationFolder& Folder, std::vector<TRecordedCopy> Ours)
    : FFolder(Folder), FOurs(std::move(Ours)) {
    // Reads FOurs, as Ours has been moved from. Names that fold to the same text share one entry,
    // and the last one wins.
    for (const auto& copy : FOurs) FKnown.insert_or_assign(FoldedFileName(copy.Name), copy);
}

void TRecordKeeper::Converted(const std::string& Name, TConvertedSource Source) {
    // Keyed by the exact name, not the folded one, so Append must be given the same spelling to
    // find the source.
    FConverted.insert_or_assign(Name, std::move(Source));
}

void TRecordKeeper::Begin() {
    if (FBegun) return;
    Write(TPlayerRecord::Render(FOurs));
    // Set only after the write succeeded; if Write throws, the next call tries again.
    FBegun = true;
}

std::optional<TRecordedCopy> TRecordKeeper::StatusOf(const std::string& Name) const {
    struct stat status {};
    if (!FFolder.Status(Name, status) || !S_ISREG(status.st_mode)) return std::nullopt;
    TRecordedCopy copy{Name, static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec, std::nullopt};
    // A conversion of this export goes before the source known from the old record, which
    // describes the file now replaced.
    if (const auto made = FConverted.find(Name); made != FConverted.end()) {
        copy.Source = made->second;
    } else if (const auto kept = FKnown.find(FoldedFileName(Name)); kept != FKnown.end() && kept->second.Source) {
        // A converted copy left as it was keeps its source, while it is
        // still the file the record named.
        if (kept->second.Size == copy.Size &&
            SameModificationTime(kept->second.ModificationTime, copy.ModificationTime))
            copy.Source = kept->second.Source;
    }
    return copy;
}

std::vector<TRecordedCopy> TRecordKeeper::Status(const std::vector<std::string>& Names) const {
    std::vector<TRecordedCopy> copies;
    for (const auto& name : Names)
        if (auto copy = StatusOf(name)) copies.push_back(std::move(*copy));
    return copies;
}

void TRecordKeeper::Append(const std::vector<std::string>& Names) {
    // Names that are missing or are no regular files drop out here without an error.
    const std::vector<TRecordedCopy> copies = Status(Names);
    for (const auto& copy : copies) FKnown.insert_or_assign(FoldedFileName(copy.Name), copy);
    const std::string text = TPlayerRecord::RenderLines(copies);
    if (text.empty()) return;
    // Begin writes the old figures of FOurs; the lines appended after it replace them when read,
    // as the later line of a name counts.
    Begin();
    const std::string path = FFolder.PathOf(std::string(kTemporaryFolderName) + "/" + kRecordFileName);
    // Opened without O_CREAT: Begin or WriteAnew has already put the file there, header included.
    TFileDescriptor file(
        ::openat(FFolder.TemporaryFolder(), kRecordFileName, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (!file.IsOpen()) throw EExportError(FileErrorText("Cannot open %s", path, errno));
    WriteAll(file.Handle(), text, path);
    // Some file systems report a failed write only at close, so its result counts as well.
    if (file.Close() != 0) throw EExportError(FileErrorText("Cannot write %s", path, errno));
}

void TRecordKeeper::WriteAnew(const std::vector<std::string>& Names) {
    std::vector<TRecordedCopy> copies;
    copies.reserve(Names.size());
    for (const auto& name : Names) {
        // Known figures are taken without looking at the player, under the spelling given in
        // Names. A name neither known nor found is left out.
        if (const auto known = FKnown.find(FoldedFileName(name)); known != FKnown.end())
            copies.push_back({name, known->second.Size, known->second.ModificationTime, known->second.Source});
        else if (auto copy = StatusOf(name))
            copies.push_back(std::move(*copy));
    }
    Write(TPlayerRecord::Render(copies));
    // Keeps a later Begin or Append from putting the starting list back over this record.
    FBegun = true;
}

void TRecordKeeper::Write(const std::string& Text) {
    const std::string path = FFolder.PathOf(std::string(kTemporaryFolderName) + "/" + kRecordFileName);
    // The text goes to a temporary file first, and an error in writing or closing it throws before
    // the record's name is touched, so the earlier record stays as it was.
    auto temporary = FFolder.CreateTemporary(path);
    WriteAll(temporary.File.Handle(), Text, path);
    if (temporary.File.Close() != 0) throw EExportError(FileErrorText("Cannot write %s", path, errno));
    FFolder.PutInTemporaryFolder(temporary.Name, kRecordFileName);
}

}  // namespace orvanta
