#include "support/ApeFixtures.h"

#include "common/Bytes.h"

namespace orvanta {

namespace {

// Header and footer: "APETAGEX", version, the size of the items and the
// footer, the item count, the flags (bit 31: a header, bit 29: this is it),
// eight zero bytes.
bytes::Buffer HeaderOrFooter(std::uint32_t Version, std::size_t ItemBytes, std::size_t Count, std::uint32_t Flags) {
    bytes::Buffer out;
    // Its 32 bytes at once: GCC 12 at -O3 otherwise warns of an overflow in
    // the vector's first growth that cannot happen.
    out.reserve(32);
    bytes::PutBytes(out, "APETAGEX");
    bytes::PutU32LE(out, Version);
    bytes::PutU32LE(out, static_cast<std::uint32_t>(ItemBytes + 32));
    bytes::PutU32LE(out, static_cast<std::uint32_t>(Count));
    bytes::PutU32LE(out, Flags);
    bytes::PutFixedText(out, "", 8);
    return out;
}

}  // namespace

std::string ApeTag(const std::vector<ApeItem>& Items, bool Header, std::uint32_t Version) {
    bytes::Buffer items;
    for (const ApeItem& item : Items) {
        bytes::PutU32LE(items, static_cast<std::uint32_t>(item.Value.size()));
        bytes::PutU32LE(items, item.Flags);
        bytes::PutBytes(items, item.Key);
        bytes::PutU8(items, 0);
        bytes::PutBytes(items, item.Value);
    }
    const std::uint32_t has_header = Header ? 1u << 31 : 0;
    bytes::Buffer out;
    if (Header) out = HeaderOrFooter(Version, items.size(), Items.size(), has_header | 1u << 29);
    out.insert(out.end(), items.begin(), items.end());
    const bytes::Buffer footer = HeaderOrFooter(Version, items.size(), Items.size(), has_header);
    out.insert(out.end(), footer.begin(), footer.end());
    return {out.begin(), out.end()};
}

}  // namespace orvanta
