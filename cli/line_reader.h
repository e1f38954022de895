// SPDX-License-Identifier: MIT
#pragma once

// Lines from a stream, read in large blocks and handed out as views into the
// block, so that reading a million short lines costs no allocation per line.

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace talvenik::cli {

class LineReader {
public:
    explicit LineReader(std::FILE* file, std::size_t blockSize = std::size_t{1} << 20)
        : m_file(file), m_buffer(blockSize) {}

    // Calls onLine(line) for every line, without its LF or CR LF; the view is
    // valid during the call only. A UTF-8 byte order mark that opens the
    // stream is dropped. Returns false when reading failed.
    template <typename OnLine> bool ForEachLine(OnLine&& onLine) {
        std::size_t kept = 0; // bytes of an unfinished line at the buffer's start
        bool atStreamStart = true;
        for (;;) {
            if (kept == m_buffer.size())
                m_buffer.resize(m_buffer.size() * 2); // one very long line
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
            if (got == 0) {
                if (start < filled)
                    onLine(Trim(std::string_view(data + start, filled - start)));
                return !std::ferror(m_file);
            }
            for (;;) {
                const void* lf = std::memchr(data + start, '\n', filled - start);
                if (!lf)
                    break;
                const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
                onLine(Trim(std::string_view(data + start, end - start)));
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
};

} // namespace talvenik::cli
