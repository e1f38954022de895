// SPDX-License-Identifier: MIT
//
// Feeds arbitrary bytes to what talvenik-cli does with its input: the line
// reader over standard input, and the encoding of each name (from standard
// input or from an argument) with its error message. It must hold:
//   - the reader hands out exactly the lines of the stream, without their LF
//     or CR LF and without a leading UTF-8 byte-order mark, whatever its
//     block size and wherever the stream stops or fails; a failed read says
//     so and still hands out what came before; a line over the length limit
//     is told as too long in its place, and its bytes never handed out;
//   - a name either encodes, to bytes that decode and encode to themselves,
//     or gets exactly one message on its line: "not valid UTF-8 at byte N"
//     where the bytes are malformed, or the code point that CP932 cannot hold;
//   - an argument's bytes survive their decoding for the command line, and
//     the name they make is told exactly as the same bytes on standard input;
//   - a message's escaping leaves valid UTF-8 without C0 controls, DEL or C1
//     controls, and reads back to exactly the bytes it was given.
//
// Input: byte 0 picks the reader's block size, byte 1 where the stream fails
// (0xFF: never), byte 2 the line length limit, and the rest is the stream. The same rest, split at
// NUL bytes, is also taken as command-line arguments.

#include "cli/arguments.h"
#include "cli/line_reader.h"
#include "cli/message_text.h"
#include "cli/name_encoding.h"
#include "fuzz/utf8_check.h"

#include "platform/cp932.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace {

using fuzz_check::Utf8CharAt;

std::vector<std::string> g_messages;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "cli_input_fuzz: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok)
        Fail(what);
}

// A stream that hands out the bytes in pieces of at most `piece` bytes, as a
// pipe does, and fails for good once `failAt` bytes have been read.
struct Stream {
    std::string_view bytes;
    std::size_t position = 0;
    std::size_t piece = 1;
    std::size_t failAt = std::string_view::npos;
};

ssize_t ReadStream(void* cookie, char* buffer, std::size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    if (s->position >= s->failAt)
        return -1;
    std::size_t n = std::min({size, s->piece, s->bytes.size() - s->position});
    if (s->failAt != std::string_view::npos)
        n = std::min(n, s->failAt - s->position);
    std::memcpy(buffer, s->bytes.data() + s->position, n);
    s->position += n;
    return static_cast<ssize_t>(n);
}

// What the reader must hand out for these bytes: each line, or none for a
// line that is too long.
std::vector<std::optional<std::string_view>> ExpectedLines(std::string_view bytes,
                                                           std::size_t maxLineLength) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::vector<std::optional<std::string_view>> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > maxLineLength)
            lines.emplace_back();
        else
            lines.emplace_back(line);
        if (lf == std::string_view::npos)
            break;
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

// One name as the id command takes it: encoded, or reported once.
void CheckName(std::string_view utf8, std::size_t lineNumber) {
    g_messages.clear();
    const std::optional<std::string> bytes = talvenik::cli::EncodeName(utf8, lineNumber);
    if (bytes) {
        Check(g_messages.empty(), "an encoded name was reported");
        const std::string text = talvenik::DecodeCp932(*bytes);
        const talvenik::Cp932Encoding again = talvenik::EncodeCp932(text);
        Check(again.ok() && again.bytes == *bytes, "a name's bytes are not stable");
        return;
    }
    Check(g_messages.size() == 1, "a bad name was not reported exactly once");
    std::string_view message = g_messages.front();
    if (lineNumber > 0) {
        const std::string prefix = "line " + std::to_string(lineNumber) + ": ";
        Check(message.substr(0, prefix.size()) == prefix, "the message names no line");
        message.remove_prefix(prefix.size());
    }
    const talvenik::Cp932Encoding failure = talvenik::EncodeCp932(utf8);
    Check(!failure.ok(), "a name that encodes was refused");
    char32_t cp = 0;
    if (Utf8CharAt(utf8.substr(failure.errorOffset), cp) == 0) {
        Check(message ==
                  "the name is not valid UTF-8 at byte " + std::to_string(failure.errorOffset + 1),
              "malformed UTF-8 is not reported as such");
        return;
    }
    const std::string expected = "\"" + std::string(utf8) +
                                 "\" cannot be written in code page 932: it holds " +
                                 talvenik::CodePointName(cp);
    Check(message == expected, "the message does not name the character");
}

// Bytes shown in a message: safe for a terminal, and one way to read back.
void CheckEscaping(std::string_view bytes) {
    const std::string shown = talvenik::cli::EscapeForMessage(bytes);
    std::string back;
    for (std::size_t at = 0; at < shown.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8CharAt(std::string_view(shown).substr(at), cp);
        Check(length > 0, "an escaped message is not valid UTF-8");
        Check(cp >= 0x20 && (cp < 0x7F || cp > 0x9F), "an escaped message holds a control");
        if (cp != U'\\') {
            back.append(shown, at, length);
            at += length;
            continue;
        }
        Check(at + 1 < shown.size(), "an escaped message ends in a backslash");
        if (shown[at + 1] == '\\') {
            back += '\\';
            at += 2;
            continue;
        }
        Check(shown[at + 1] == 'x' && at + 3 < shown.size(), "a backslash starts no escape");
        static constexpr std::string_view kDigits = "0123456789ABCDEF";
        const std::size_t high = kDigits.find(shown[at + 2]);
        const std::size_t low = kDigits.find(shown[at + 3]);
        Check(high != std::string_view::npos && low != std::string_view::npos,
              "an escape holds no two upper-case hex digits");
        back += static_cast<char>(high * 16 + low);
        at += 4;
    }
    Check(back == bytes, "an escaped message does not read back to its bytes");
}

void CheckReader(std::string_view bytes, std::size_t blockSize, std::size_t piece,
                 std::size_t failAt, std::size_t maxLineLength) {
    Stream stream{bytes, 0, piece, failAt};
    std::FILE* file = fopencookie(&stream, "r", {ReadStream, nullptr, nullptr, nullptr});
    if (file == nullptr)
        Fail("no stream");
    talvenik::cli::LineReader reader(file, blockSize, maxLineLength);
    std::vector<std::optional<std::string>> lines;
    const bool read = reader.ForEachLine(
        [&](std::string_view line) {
            Check(line.find('\n') == std::string_view::npos, "a line holds a line feed");
            Check(line.size() <= maxLineLength, "a line over the limit was handed out");
            lines.emplace_back(line);
        },
        [&] { lines.emplace_back(); });
    std::fclose(file);

    const bool fails = failAt <= bytes.size();
    Check(read == !fails, "the reader did not tell a failed read");
    const std::vector<std::optional<std::string_view>> expected =
        ExpectedLines(bytes.substr(0, fails ? failAt : bytes.size()), maxLineLength);
    Check(lines.size() == expected.size(), "the reader handed out another number of lines");
    for (std::size_t i = 0; i < lines.size(); ++i)
        Check(lines[i] == expected[i], "the reader handed out another line");

    // The id command skips blank lines and takes every other one as a name.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] && lines[i]->find_first_not_of(" \t") != std::string::npos)
            CheckName(*lines[i], i + 1);
}

} // namespace

// The messages go here instead of standard error, to be checked.
namespace talvenik::cli {
void PrintError(std::string_view message) {
    g_messages.emplace_back(message);
}
} // namespace talvenik::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    static constexpr std::size_t kBlockSizes[] = {1, 2, 3, 4, 5, 7, 8, 16, 64, 4096};
    const std::size_t blockSize = kBlockSizes[data[0] % std::size(kBlockSizes)];
    const std::size_t piece = 1 + (data[0] >> 4);
    const std::size_t failAt = data[1] == 0xFF ? std::string_view::npos : data[1];
    static constexpr std::size_t kLineLimits[] = {0, 1, 2, 3, 4, 5, 8, 64, 4096};
    const std::size_t maxLineLength = kLineLimits[data[2] % std::size(kLineLimits)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    CheckReader(bytes, blockSize, piece, failAt, maxLineLength);
    CheckEscaping(bytes);

    // Arguments reach the program as bytes: decoded without loss, and each
    // told exactly as the same bytes on standard input are.
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t nul = rest.find('\0');
        const std::string_view argument = rest.substr(0, nul);
        const QString name = talvenik::cli::DecodeArgument(argument);
        Check(talvenik::cli::ArgumentBytes(name) == argument,
              "an argument's bytes do not come back");
        g_messages.clear();
        const std::optional<std::string> encoded = talvenik::cli::EncodeName(name);
        const std::vector<std::string> messages = g_messages;
        g_messages.clear();
        Check(encoded == talvenik::cli::EncodeName(argument) && messages == g_messages,
              "an argument is told otherwise than the same bytes");
        CheckName(argument, 0);
        if (nul == std::string_view::npos)
            break;
        rest.remove_prefix(nul + 1);
    }
    return 0;
}
