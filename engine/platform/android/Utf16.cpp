#include "Utf16.h"

#include <cstdint>

namespace engine::android {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The sequence length a lead byte announces, with the smallest code point it
// may carry (so overlong forms are refused); 0 for a byte that cannot lead.
struct Lead {
    int length;
    std::uint32_t bits;
    std::uint32_t smallest;
};

Lead leadOf(std::uint8_t b) {
    if (b < 0x80) return {1, b, 0};
    if ((b & 0xE0) == 0xC0) return {2, b & 0x1Fu, 0x80};
    if ((b & 0xF0) == 0xE0) return {3, b & 0x0Fu, 0x800};
    if ((b & 0xF8) == 0xF0) return {4, b & 0x07u, 0x10000};
    return {0, 0, 0};
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Lead lead = leadOf(std::uint8_t(text[i]));
        if (lead.length == 0 || i + std::size_t(lead.length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::uint32_t cp = lead.bits;
        bool ok = true;
        for (int k = 1; k < lead.length; ++k) {
            const std::uint8_t c = std::uint8_t(text[i + std::size_t(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (!ok || cp < lead.smallest || cp > 0x10FFFF || surrogate) {
            out.push_back(kReplacement);  // one per bad lead byte; its tail is looked at anew
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += std::size_t(lead.length);
    }
    return out;
}

}  // namespace engine::android
