#include "tags/TextPayload.h"

#include <algorithm>

namespace orvanta {

std::string TrimText(const std::string& Text) {
    std::size_t first = 0;
    std::size_t last = Text.size();
    while (first < last && static_cast<unsigned char>(Text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(Text[last - 1]) <= 32) --last;
    return Text.substr(first, last - first);
}

namespace {

void AppendLatin1(std::string& out, std::uint32_t code_point) {
    out.push_back(code_point <= 0xFF ? static_cast<char>(code_point) : '?');
}

std::string DecodeUtf16(const std::uint8_t* p, std::size_t n, bool big_endian) {
    std::string out;
    std::size_t i = 0;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        big_endian = false;
        i = 2;
    } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        big_endian = true;
        i = 2;
    }
    auto unit_at = [&](std::size_t at) {
        return big_endian ? static_cast<std::uint32_t>((p[at] << 8) | p[at + 1])
                          : static_cast<std::uint32_t>((p[at + 1] << 8) | p[at]);
    };
    for (; i + 1 < n; i += 2) {
        const std::uint32_t unit = unit_at(i);
        if (unit == 0) break;
        // A surrogate pair is one character, and never a Latin-1 one.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < n) {
            const std::uint32_t next = unit_at(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) i += 2;
        }
        AppendLatin1(out, unit);
    }
    return out;
}

std::string DecodeUtf8(const std::uint8_t* p, std::size_t n) {
    std::string out;
    std::size_t i = 0;
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
    while (i < n && p[i] != 0) {
        const std::uint8_t lead = p[i];
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        if (length == 0 || i + length > n) {
            out.push_back('?');
            ++i;
            continue;
        }
        std::uint32_t code_point = length == 1 ? lead : lead & (0x7Fu >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code_point = (code_point << 6) | (p[i + k] & 0x3Fu);
        }
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        AppendLatin1(out, code_point);
        i += length;
    }
    return out;
}

}  // namespace

std::string DecodeText(std::uint8_t Encoding, const std::uint8_t* Bytes, std::size_t Count) {
    switch (Encoding) {
        case 1: return TrimText(DecodeUtf16(Bytes, Count, false));
        case 2: return TrimText(DecodeUtf16(Bytes, Count, true));
        case 3: return TrimText(DecodeUtf8(Bytes, Count));
        default: {
            const auto* end = std::find(Bytes, Bytes + Count, std::uint8_t{0});
            return TrimText(std::string(reinterpret_cast<const char*>(Bytes), static_cast<std::size_t>(end - Bytes)));
        }
    }
}

TTextPayload ReadTextPayload(TMemoryStream& Stream) {
    TTextPayload payload;
    const auto& data = Stream.Bytes();
    if (!data.empty()) {
        payload.Encoding = data[0];
        payload.Text = DecodeText(data[0], data.data() + 1, data.size() - 1);
    }
    Stream.SetPosition(0);
    return payload;
}

void WriteTextPayload(std::uint8_t Encoding, const std::string& Text, TMemoryStream& Stream) {
    auto& data = Stream.Bytes();
    data.clear();
    data.reserve(Text.size() + 1);
    data.push_back(Encoding);
    data.insert(data.end(), Text.begin(), Text.end());
    Stream.SetPosition(0);
}

}  // namespace orvanta
