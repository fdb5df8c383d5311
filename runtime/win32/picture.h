// Pictures decoded with WIC, kept with their bytes (a read of a picture
// property gives the bytes back unchanged) and a bitmap ready to draw.
#pragma once

#include "runtime/runtime.h"
#include "runtime/win32/handles.h"

#include <windows.h>

#include <cstdint>
#include <vector>

struct DecodedPixels {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // row-major 0xAARRGGBB, not premultiplied
};

// GIF, BMP, ICO (and what else WIC knows); false when the data is no picture.
bool DecodePicture(const Bytes& data, DecodedPixels& out);

class Picture {
public:
    Picture() = default;
    explicit Picture(Bytes data);
    const Bytes& bytes() const { return bytes_; }
    bool empty() const { return !bitmap_; }
    std::int32_t width() const { return pixels_.width; }
    std::int32_t height() const { return pixels_.height; }
    // The decoded pixel (0xAARRGGBB, not premultiplied); x, y inside the picture.
    std::uint32_t ArgbAt(std::int32_t x, std::int32_t y) const
    {
        return pixels_.argb[static_cast<std::size_t>(y) * pixels_.width + x];
    }
    // Drawn at its own size with its transparency; or scaled into dst.
    void Draw(HDC dc, int x, int y) const;
    void DrawScaled(HDC dc, const RECT& dst) const;

private:
    Bytes bytes_;
    DecodedPixels pixels_;
    UniqueBitmap bitmap_;
};

// A cursor from the bytes of a .cur file: the entry that best fits the
// system's cursor size, with the hot spot the file gives.
UniqueCursor CursorFromCurFile(const Bytes& data);
