// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include "platform/cp932.h"

namespace talvenik::cli {

Output::Output(std::FILE* file, OutputEncoding encoding) : m_file(file), m_encoding(encoding) {
    // The buffer is written only after an append has reached the block size, so it can run past
    // it; the extra 4096 bytes absorb short overruns without reallocating.
    m_buffer.reserve(kBlockSize + 4096);
}

Output::~Output() {
    Flush();
}

bool Output::Text(std::string_view utf8) {
    if (m_encoding == OutputEncoding::Utf8) {
        Raw(utf8);
        return true;
    }
    const Cp932Encoding encoded = EncodeCp932(utf8);
    if (!encoded.ok())
        return false;
    Raw(encoded.bytes);
    return true;
}

void Output::WriteBuffer() {
    // After one failure nothing more is written, but the buffer is still emptied, so it cannot
    // keep growing.
    if (!m_buffer.empty() && !m_failed &&
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

bool Output::Flush() {
    WriteBuffer();
    if (std::fflush(m_file) != 0)
        m_failed = true;
    return !m_failed;
}

} // namespace talvenik::cli
