// SPDX-License-Identifier: MIT
//
// Feeds arbitrary bytes to the skin bitmap reader. The sanitizers catch any
// read outside the input; on top of that every input must hold these:
//   - nothing allocated while reading exceeds what the input's size allows:
//     a picture of at most 128 pixels per input byte (run-length data) and
//     never beyond the reader's cap, counted twice (decoded and converted),
//     plus the input and a little bookkeeping;
//   - an accepted picture is RGB32 and as large as its header says, its rows
//     really present in the input (uncompressed) or at most 128 pixels per
//     byte (run-length);
//   - no pixel depends on memory the reader never wrote: each input is read
//     twice with fresh allocations filled with different bytes, and both
//     readings must agree to the last byte.

#include "platform/bitmap_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct AllocationWatch {
    bool active = false;
    unsigned char fill = 0;
    long long live = 0;
    long long peak = 0;
};

thread_local AllocationWatch t_watch;

void OnMalloc(const volatile void* ptr, std::size_t size) {
    AllocationWatch& w = t_watch;
    if (!w.active)
        return;
    w.live += static_cast<long long>(size);
    w.peak = std::max(w.peak, w.live);
    // Fresh memory is only ever overwritten: what a reading shows of it
    // differs between the two fills.
    std::memset(const_cast<void*>(ptr), w.fill, size);
}

void OnFree(const volatile void* ptr) {
    AllocationWatch& w = t_watch;
    if (!w.active || ptr == nullptr)
        return;
    w.live -= static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(ptr)));
}

struct Reading {
    talvenik::BitmapReadResult result;
    long long peak = 0;
};

Reading Read(QByteArrayView bytes, unsigned char fill) {
    t_watch = AllocationWatch{true, fill, 0, 0};
    Reading r{talvenik::ReadBitmapData(bytes), 0};
    r.peak = t_watch.peak;
    t_watch.active = false;
    return r;
}

[[noreturn]] void Fail(const char* what, long long a, long long b) {
    std::fprintf(stderr, "bitmap_fuzz: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

void Check(bool ok, const char* what, long long a = 0, long long b = 0) {
    if (!ok)
        Fail(what, a, b);
}

constexpr long long kMaxPixelsPerByte = 128;
constexpr long long kSlack = 256 * 1024;

bool SameImage(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const auto rowBytes = static_cast<std::size_t>(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

// A 1 x 1 24-bit file: the first reading initialises Qt's image I/O once,
// outside the watched readings.
const unsigned char kWarmUp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                 0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0, 0, 0, 0,
                                 0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 1,  2, 3, 0};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    const auto warm = talvenik::ReadBitmapData(
        QByteArrayView(reinterpret_cast<const char*>(kWarmUp), sizeof kWarmUp));
    Check(warm.ok(), "the warm-up file did not read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const long long n = static_cast<long long>(size);

    const Reading zeros = Read(bytes, 0x00);
    const Reading ones = Read(bytes, 0xFF);

    const long long maxPixels = std::min(kMaxPixelsPerByte * n, talvenik::kBitmapMaxImageBytes / 4);
    const long long allowed = n + 2 * 4 * maxPixels + kSlack;
    Check(zeros.peak <= allowed, "allocated beyond the bound", zeros.peak, allowed);
    Check(ones.peak <= allowed, "allocated beyond the bound", ones.peak, allowed);

    Check(zeros.result.error == ones.result.error, "two readings disagree on the outcome",
          int(zeros.result.error), int(ones.result.error));
    if (!zeros.result.ok()) {
        Check(zeros.result.bitmap.image.isNull(), "a refused file returned a picture");
        return 0;
    }

    const talvenik::BitmapFile& bitmap = zeros.result.bitmap;
    const talvenik::BitmapInfoHeader& h = bitmap.header;
    const QImage& image = bitmap.image;
    Check(image.format() == QImage::Format_RGB32, "picture not RGB32", image.format());
    Check(h.width > 0 && h.width <= talvenik::kBitmapMaxDimension, "width out of range", h.width);
    Check(h.height != 0 && std::abs(h.height) <= talvenik::kBitmapMaxDimension,
          "height out of range", h.height);
    Check(image.width() == h.width && image.height() == std::abs(h.height),
          "picture size differs from the header", image.width(), image.height());

    const long long pixels = static_cast<long long>(h.width) * std::abs(h.height);
    Check(image.sizeInBytes() == pixels * 4, "picture bytes", image.sizeInBytes(), pixels * 4);
    Check(pixels * 4 <= talvenik::kBitmapMaxImageBytes, "picture beyond the cap", pixels * 4);
    if (h.compression == talvenik::kBitmapRle8 || h.compression == talvenik::kBitmapRle4) {
        Check(pixels <= kMaxPixelsPerByte * n, "run-length picture beyond its data", pixels, n);
    } else {
        const long long rowBytes = (static_cast<long long>(h.width) * h.bitCount + 31) / 32 * 4;
        Check(rowBytes * std::abs(h.height) <= n, "rows not present in the input",
              rowBytes * std::abs(h.height), n);
    }

    Check(SameImage(image, ones.result.bitmap.image), "pixels depend on unwritten memory");
    Check(bitmap.masks == ones.result.bitmap.masks, "masks differ between readings");
    return 0;
}
