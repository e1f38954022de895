// SPDX-License-Identifier: MIT
#pragma once

// Standard output in large blocks: one system call per megabyte keeps a
// million lines a second within reach.

#include <cstdio>
#include <string>
#include <string_view>

namespace talvenik::cli {

enum class OutputEncoding { Utf8, Cp932 };

class Output {
public:
    Output(std::FILE* file, OutputEncoding encoding);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    OutputEncoding Encoding() const { return m_encoding; }

    // Bytes that are already in the output's encoding (ASCII always is).
    void Raw(std::string_view bytes) {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kBlockSize)
            WriteBuffer();
    }

    // UTF-8 text, converted when the output is CP932. Returns false, writing
    // nothing, when CP932 cannot hold it.
    bool Text(std::string_view utf8);

    // Writes out what is buffered; false once any write has failed.
    bool Flush();

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    void WriteBuffer();

    std::FILE* m_file;
    OutputEncoding m_encoding;
    std::string m_buffer;
    bool m_failed = false;
};

} // namespace talvenik::cli
