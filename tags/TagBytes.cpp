#include "tags/TagBytes.h"

#include <algorithm>

#include "platform/FileStream.h"

TTagBytes::TTagBytes(std::vector<std::uint8_t> Initial, const TFileStream* File, std::int64_t Offset)
    : FBytes(std::move(Initial)), FFile(File), FOffset(Offset) {}

std::size_t TTagBytes::Ensure(std::size_t At, std::size_t Count) {
    if (At + Count > FBytes.size() && FFile != nullptr && !FAtEnd) {
        const std::int64_t file_end = FFile->Size();
        const std::int64_t have_end = FOffset + static_cast<std::int64_t>(FBytes.size());
        const std::int64_t want_end = std::min<std::int64_t>(
            file_end, FOffset + static_cast<std::int64_t>(At) + static_cast<std::int64_t>(Count));
        if (want_end > have_end) {
            const std::size_t old_size = FBytes.size();
            FBytes.resize(old_size + static_cast<std::size_t>(want_end - have_end));
            const std::size_t got = FFile->ReadAt(have_end, FBytes.data() + old_size, FBytes.size() - old_size);
            FBytes.resize(old_size + got);
        }
        if (want_end >= file_end) FAtEnd = true;
    }
    if (At >= FBytes.size()) return 0;
    return std::min(Count, FBytes.size() - At);
}
