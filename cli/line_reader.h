// SPDX-License-Identifier: MIT
#pragma once

// Lines from a stream, read in large blocks and handed out as views into the
// block, so that reading a million short lines costs no allocation per line.
// A line longer than the limit is never kept: the reader skips to its end
// and only says that it was there, so that one endless line (a device, a
// binary file) cannot take all memory.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace talvenik::cli {

inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

class LineReader {
public:
    explicit LineReader(std::FILE* file, std::size_t blockSize = std::size_t{1} << 20,
                        std::size_t maxLineLength = kMaxLineLength)
        : m_file(file), m_buffer(std::max<std::size_t>(blockSize, 1)),
          m_maxLineLength(maxLineLength) {}

    // Calls onLine(line) for every line, without its LF or CR LF; the view is
    // valid during the call only. For a line longer than the limit (counted
    // without its line end), calls onLongLine() instead, in the same order.
    // A UTF-8 byte order mark that opens the stream is dropped. Returns false
    // when reading failed.
    template <typename OnLine, typename OnLongLine>
    bool ForEachLine(OnLine&& onLine, OnLongLine&& onLongLine) {
        std::size_t kept = 0; // bytes of an unfinished line at the buffer's start
        bool atStreamStart = true;
        bool skipping = false; // inside a line that is already too long
        auto hand = [&](std::string_view line) {
            line = Trim(line);
            if (line.size() > m_maxLineLength)
                onLongLine();
            else
                onLine(line);
        };
        for (;;) {
            if (kept == m_buffer.size()) {
                // The unfinished line fills the buffer. Once it holds more
                // than the limit and a CR, no line end can save it. The
                // first three bytes are always kept for the byte order mark.
                if (!atStreamStart && kept > m_maxLineLength + 1) {
                    skipping = true;
                    kept = 0;
                } else {
                    const std::size_t most = std::max<std::size_t>(m_maxLineLength + 2, 3);
                    m_buffer.resize(std::min(m_buffer.size() * 2, most));
                }
            }
            const std::size_t got =
                std::fread(m_buffer.data() + kept, 1, m_buffer.size() - kept, m_file);
            const std::size_t filled = kept + got;
            const char* data = m_buffer.data();
            std::size_t start = 0;
            if (atStreamStart) {
                // Decide on the byte order mark only once three bytes, a line
                // or the end are there.
                if (filled < 3 && got != 0 && !std::memchr(data, '\n', filled)) {
                    kept = filled;
                    continue;
                }
                if (filled >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
                    start = 3;
                atStreamStart = false;
            }
            if (skipping) {
                const void* lf = std::memchr(data, '\n', filled);
                if (!lf) {
                    kept = 0;
                    if (got == 0) {
                        onLongLine();
                        return !std::ferror(m_file);
                    }
                    continue;
                }
                onLongLine();
                skipping = false;
                start = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
            }
            if (got == 0) {
                if (start < filled)
                    hand(std::string_view(data + start, filled - start));
                return !std::ferror(m_file);
            }
            for (;;) {
                const void* lf = std::memchr(data + start, '\n', filled - start);
                if (!lf)
                    break;
                const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
                hand(std::string_view(data + start, end - start));
                start = end + 1;
            }
            kept = filled - start;
            std::memmove(m_buffer.data(), data + start, kept);
        }
    }

private:
    static std::string_view Trim(std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::FILE* m_file;
    std::vector<char> m_buffer;
    std::size_t m_maxLineLength;
};

} // namespace talvenik::cli
