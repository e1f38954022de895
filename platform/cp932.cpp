// SPDX-License-Identifier: MIT
#include "platform/cp932.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace talvenik {
namespace {

// One converter per direction and thread: opening one costs far more than a
// short name's conversion, and the CLI converts a million names a second.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return m_cd;
    }

private:
    iconv_t m_cd;
};

Converter& Encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter& Decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Length and value of the UTF-8 sequence at s[0]; length 0 for a malformed
// one. Overlong forms, surrogates and values past U+10FFFF are malformed too:
// their bits spell a number, but no character.
std::size_t DecodeUtf8At(std::string_view s, char32_t& cp) {
    if (s.empty())
        return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t len = b < 0x80           ? 1
                      : (b >> 5) == 0x6  ? 2
                      : (b >> 4) == 0xE  ? 3
                      : (b >> 3) == 0x1E ? 4
                                         : 0;
    if (len == 0 || len > s.size())
        return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c >> 6) != 0x2)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

Cp932Encoding EncodeCp932(std::string_view utf8) {
    Cp932Encoding result;
    if (IsAscii(utf8)) {
        result.bytes.assign(utf8);
        return result;
    }
    Converter& conv = Encoder();
    if (!conv.valid()) {
        result.unencodable = U'\uFFFD';
        return result;
    }
    iconv_t cd = conv.get();
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) { // cannot happen with 2 bytes per input byte, but stay safe
            const std::size_t used = static_cast<std::size_t>(o - out.data());
            out.resize(out.size() * 2);
            o = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        result.errorOffset = static_cast<std::size_t>(in - utf8.data());
        char32_t cp = U'\uFFFD';
        if (DecodeUtf8At(utf8.substr(result.errorOffset), cp) == 0)
            cp = U'\uFFFD';
        result.unencodable = cp;
        return result;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    result.bytes = std::move(out);
    return result;
}

std::string DecodeCp932(std::string_view cp932) {
    if (IsAscii(cp932))
        return std::string(cp932);
    std::string result;
    Converter& conv = Decoder();
    if (!conv.valid()) {
        for (unsigned char c : cp932)
            result += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(kReplacement);
        return result;
    }
    iconv_t cd = conv.get();
    char buffer[512];
    char* in = const_cast<char*>(cp932.data());
    std::size_t inLeft = cp932.size();
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
        const int err = errno;
        result.append(buffer, static_cast<std::size_t>(o - buffer));
        if (rc != static_cast<std::size_t>(-1) || err == E2BIG)
            continue;
        // EILSEQ (no such character) or EINVAL (cut off at the end): one
        // replacement for the offending byte, then carry on after it.
        result += kReplacement;
        ++in;
        --inLeft;
        conv.get();
    }
    return result;
}

std::size_t Cp932PrefixLength(std::string_view cp932, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < cp932.size()) {
        const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return i < cp932.size() ? i : std::min(cp932.size(), maxBytes);
}

std::size_t Cp932Length(std::string_view utf8) {
    std::string_view rest = utf8;
    std::size_t count = 0;
    while (!rest.empty()) {
        const Cp932Encoding encoded = EncodeCp932(rest);
        if (encoded.ok())
            return count + encoded.bytes.size();
        const std::size_t bad = std::min(encoded.errorOffset, rest.size());
        count += EncodeCp932(rest.substr(0, bad)).bytes.size() + 1;
        // Skip the whole UTF-8 sequence of the character that has no CP932 form.
        std::size_t next = bad + 1;
        while (next < rest.size() && (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80)
            ++next;
        rest.remove_prefix(next);
    }
    return count;
}

std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

} // namespace talvenik
