// Pictures kept with their bytes (a read of a picture property gives the
// bytes back unchanged) and decoded only when first drawn or measured. Equal
// bytes share one decode and one bitmap for as long as a picture holds them.
#pragma once

#include "runtime/runtime.h"
#include "runtime/win32/handles.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

struct DecodedPixels {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // row-major 0xAARRGGBB, not premultiplied
};

// GIF and BMP through the embedded decoder, which needs no system component;
// any other format (ICO, PNG...) through WIC. False when the data is no picture.
bool DecodePicture(const Bytes& data, DecodedPixels& out);
// WIC alone, whatever the format.
bool DecodePictureWithSystem(const Bytes& data, DecodedPixels& out);

class Picture {
public:
    Picture() = default;
    explicit Picture(Bytes data);
    const Bytes& bytes() const;
    // The measuring and drawing calls decode on first use.
    bool empty() const { return !Decoded().bitmap; }
    std::int32_t width() const { return Decoded().pixels.width; }
    std::int32_t height() const { return Decoded().pixels.height; }
    const DecodedPixels& pixels() const { return Decoded().pixels; }
    // The decoded pixel (0xAARRGGBB, not premultiplied); x, y inside the picture.
    std::uint32_t ArgbAt(std::int32_t x, std::int32_t y) const
    {
        const DecodedPixels& p = pixels();
        return p.argb[static_cast<std::size_t>(y) * p.width + x];
    }
    // Drawn at its own size with its transparency; or scaled into dst.
    void Draw(HDC dc, int x, int y) const;
    void DrawScaled(HDC dc, const RECT& dst) const;
    // Its size and drawing on a display of this DPI (a 96-DPI design scaled):
    // resampled once per DPI and kept, so a repaint only copies.
    std::int32_t WidthAt(std::int32_t dpi) const;
    std::int32_t HeightAt(std::int32_t dpi) const;
    void DrawAt(HDC dc, int x, int y, std::int32_t dpi) const;

    struct Decode {
        DecodedPixels pixels;
        UniqueBitmap bitmap;  // premultiplied, for AlphaBlend
        std::shared_ptr<const Bytes> source;
    };

private:
    const Decode& Decoded() const;

    std::shared_ptr<const Bytes> bytes_;
    mutable std::shared_ptr<const Decode> decoded_;
    mutable std::int32_t scaledDpi_ = 0;
    mutable std::shared_ptr<const UniqueBitmap> scaled_;
};

// A cursor from the bytes of a .cur file: the entry that best fits the
// system's cursor size, with the hot spot the file gives; stretched to
// size × size pixels when size is not 0.
UniqueCursor CursorFromCurFile(const Bytes& data, int size = 0);
