// The primary screen: its size and a capture of it as a BMP file image.
#include "runtime/bmp.h"
#include "runtime/win32/runtime_win32.h"

#include <algorithm>
#include <cstring>

std::int32_t ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }
std::int32_t ScreenHeight() { return ::GetSystemMetrics(SM_CYSCREEN); }

Bytes CaptureScreen(std::int32_t mode)
{
    if (mode != 2) return {};
    const std::int32_t w = ScreenWidth(), h = ScreenHeight();
    if (w <= 0 || h <= 0) return {};
    WindowDC screen(nullptr);
    if (!screen.get()) return {};
    const std::size_t stride = Bmp24RowStride(w);
    // The screen is copied in bands through one small top-down DIB section,
    // so a capture costs one screen image in memory, not two. BitBlt without
    // CAPTUREBLT leaves the pointer out.
    const std::int32_t band = std::clamp(static_cast<std::int32_t>((2u << 20) / stride), 1, h);
    void* bits = nullptr;
    UniqueBitmap dib(CreateTopDownDib(w, band, 24, &bits));
    if (!dib || !bits) return {};
    MemoryDC mem(screen.get(), dib.get());
    if (!mem.get()) return {};

    const auto headers = Bmp24Headers(w, h);
    Bytes out(kBmpHeadersSize + stride * static_cast<std::size_t>(h));
    std::copy(headers.begin(), headers.end(), out.begin());
    std::byte* rows = out.data() + kBmpHeadersSize;
    for (std::int32_t top = 0; top < h; top += band) {
        const std::int32_t n = std::min(band, h - top);
        if (!::BitBlt(mem.get(), 0, 0, w, n, screen.get(), 0, top, SRCCOPY)) return {};
        ::GdiFlush();
        // Screen row top + r is file row h - 1 - (top + r), counted from the file's first row.
        for (std::int32_t r = 0; r < n; ++r)
            std::memcpy(rows + static_cast<std::size_t>(h - 1 - (top + r)) * stride,
                        static_cast<const std::byte*>(bits) + static_cast<std::size_t>(r) * stride, stride);
    }
    return out;
}
