#include "runtime/win32/picture.h"

#include "runtime/dpi_scale.h"

#include <shlwapi.h>
#include <wincodec.h>

#include <cstring>

bool DecodePicture(const Bytes& data, DecodedPixels& out)
{
    out = {};
    if (data.empty() || data.size() > 64u * 1024 * 1024) return false;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory.put()))))
        return false;
    ComPtr<IStream> stream;
    *stream.put() = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(data.data()), static_cast<UINT>(data.size()));
    if (!stream) return false;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())))
        return false;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put()))) return false;
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.put()))) return false;
    UINT w = 0, h = 0;
    if (FAILED(converted->GetSize(&w, &h)) || w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (FAILED(converted->CopyPixels(nullptr, w * 4, static_cast<UINT>(px.size() * 4),
                                     reinterpret_cast<BYTE*>(px.data()))))
        return false;
    out.width = static_cast<std::int32_t>(w);
    out.height = static_cast<std::int32_t>(h);
    out.argb = std::move(px);
    return true;
}

namespace {

// A 32-bit top-down DIB section, premultiplied as AlphaBlend wants it.
UniqueBitmap PremultipliedBitmap(const std::vector<std::uint32_t>& argb, std::int32_t width, std::int32_t height)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits || argb.size() < static_cast<std::size_t>(width) * height) return UniqueBitmap();
    auto* dst = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const std::uint32_t p = argb[i];
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return bitmap;
}

}  // namespace

Picture::Picture(Bytes data) : bytes_(std::move(data))
{
    if (!DecodePicture(bytes_, pixels_)) return;
    bitmap_ = PremultipliedBitmap(pixels_.argb, pixels_.width, pixels_.height);
}

void Picture::Draw(HDC dc, int x, int y) const
{
    if (!bitmap_) return;
    const RECT r{x, y, x + pixels_.width, y + pixels_.height};
    DrawScaled(dc, r);
}

void Picture::DrawScaled(HDC dc, const RECT& dst) const
{
    if (!bitmap_) return;
    MemoryDC src(dc, bitmap_.get());
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::SetStretchBltMode(dc, HALFTONE);
    ::AlphaBlend(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.get(), 0, 0,
                 pixels_.width, pixels_.height, bf);
}

std::int32_t Picture::WidthAt(std::int32_t dpi) const { return ScaleForDpi(pixels_.width, dpi); }
std::int32_t Picture::HeightAt(std::int32_t dpi) const { return ScaleForDpi(pixels_.height, dpi); }

void Picture::DrawAt(HDC dc, int x, int y, std::int32_t dpi) const
{
    if (!bitmap_) return;
    if (dpi == kDesignDpi || dpi <= 0) return Draw(dc, x, y);
    const std::int32_t w = WidthAt(dpi), h = HeightAt(dpi);
    if (w <= 0 || h <= 0) return;
    if (scaledDpi_ != dpi || !scaled_) {
        scaled_ = PremultipliedBitmap(ScalePixelsSmooth(pixels_.argb, pixels_.width, pixels_.height, w, h), w, h);
        scaledDpi_ = dpi;
    }
    if (!scaled_) return;
    MemoryDC src(dc, scaled_.get());
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, x, y, w, h, src.get(), 0, 0, w, h, bf);
}

UniqueCursor CursorFromCurFile(const Bytes& data, int stretchTo)
{
    // ICONDIR (6 bytes) then 16-byte entries: width, height, colours, 0,
    // hot spot x, hot spot y, size of image, offset of image.
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(std::to_integer<unsigned>(data[at]) | (std::to_integer<unsigned>(data[at + 1]) << 8));
    };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (data.size() < 6 || u16(0) != 0 || u16(2) != 2) return UniqueCursor();
    const unsigned count = u16(4);
    if (count == 0 || data.size() < 6 + 16u * count) return UniqueCursor();
    // The entry with the most colour is the one the system would pick at 32x32.
    std::size_t best = 0;
    unsigned bestDepth = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16u * i;
        const unsigned off = u32(e + 12), size = u32(e + 8);
        if (off < 6 + 16u * count || size < 40 || off > data.size() || size > data.size() - off) continue;
        const unsigned depth = u16(off + 14);
        if (depth > bestDepth) {
            bestDepth = depth;
            best = e;
        }
    }
    if (bestDepth == 0) return UniqueCursor();
    const unsigned off = u32(best + 12), size = u32(best + 8);
    // CreateIconFromResourceEx wants the image preceded by the hot spot.
    std::vector<BYTE> res(4 + size);
    res[0] = std::to_integer<BYTE>(data[best + 4]);
    res[1] = std::to_integer<BYTE>(data[best + 5]);
    res[2] = std::to_integer<BYTE>(data[best + 6]);
    res[3] = std::to_integer<BYTE>(data[best + 7]);
    std::memcpy(res.data() + 4, data.data() + off, size);
    return UniqueCursor(::CreateIconFromResourceEx(res.data(), static_cast<DWORD>(res.size()), FALSE, 0x00030000,
                                                   stretchTo, stretchTo, LR_DEFAULTCOLOR));
}
