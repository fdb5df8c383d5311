/*
 * Turns image bytes into pixels and a bitmap, paints them, and builds cursors from .cur data. A
 * Picture holds just its bytes until something measures or draws it; Decoded() then asks
 * DecodeOnce, which looks for a live decode of equal bytes before it runs DecodePicture and
 * PremultipliedBitmap. Both decoders deliver the same 0xAARRGGBB pixels. A failed decode is kept
 * like a good one, with a null bitmap, and empty() tests that null. The cache and the lazily
 * filled fields have no lock, so pictures must stay on one thread.
 */
#include "runtime/win32/picture.h"

#include "runtime/dpi_scale.h"

#include <shlwapi.h>
#include <wincodec.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

// The embedded decoder, for the formats the artwork and the screen snapshots
// use. Its header is included as a system header (GCC then keeps its own
// warnings quiet); MSVC is told here.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Must match kMaxSide: DecodeEmbedded does not check the upper limit itself, stb_image refuses
// larger sides.
#define STBI_MAX_DIMENSIONS 16384
#if defined(_MSC_VER)
#pragma warning(push, 0)
#endif
#include <stb/stb_image.h>
#if defined(_MSC_VER)
#pragma warning(pop)
#endif

namespace {

constexpr std::size_t kMaxPictureBytes = 64u * 1024 * 1024;
// At this limit a full square is 16384 * 16384 * 4 = 1073741824 bytes, which still fits the UINT
// passed to CopyPixels.
constexpr int kMaxSide = 16384;

bool StartsWith(const Bytes& data, const char* magic)
{
    const std::size_t n = std::strlen(magic);
    return data.size() >= n && std::memcmp(data.data(), magic, n) == 0;
}

bool IsGif(const Bytes& data) { return StartsWith(data, "GIF87a") || StartsWith(data, "GIF89a"); }
bool IsBmp(const Bytes& data) { return StartsWith(data, "BM"); }
// Compared by explicit length, since StartsWith stops at a zero byte. The type word is 1 here; a
// .cur file has 2 and does not match.
bool IsIco(const Bytes& data) { return data.size() >= 4 && std::memcmp(data.data(), "\0\0\1\0", 4) == 0; }

// Asks stb_image for four channels whatever the file has, so the loop can count on R, G, B, A
// bytes. out is written only after the decode has succeeded.
bool DecodeEmbedded(const Bytes& data, DecodedPixels& out)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()),
                                          &w, &h, &channels, 4);
    if (!rgba) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(rgba);
        return false;
    }
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // Bytes 10 20 30 FF (hex) become 0xFF102030.
        out.argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

// One imaging factory for the run, never released: COM may be gone by the
// time static objects are destroyed.
IWICImagingFactory* ImagingFactory()
{
    // The lambda runs once and a null is remembered too, so COM must be initialised before the
    // first call.
    static IWICImagingFactory* factory = [] {
        IWICImagingFactory* f = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(&f))))
            return static_cast<IWICImagingFactory*>(nullptr);
        return f;
    }();
    return factory;
}

}  // namespace

bool DecodePictureWithSystem(const Bytes& data, DecodedPixels& out)
{
    // Cleared first and filled last: a failure anywhere between leaves out empty.
    out = {};
    if (data.empty() || data.size() > kMaxPictureBytes) return false;
    IWICImagingFactory* factory = ImagingFactory();
    if (!factory) return false;
    ComPtr<IStream> stream;
    *stream.put() = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(data.data()), static_cast<UINT>(data.size()));
    if (!stream) return false;
    // Asking the factory to find the decoder reads the registry for every
    // decoder it knows (dozens of server round trips under Wine): the formats
    // known by their first bytes get theirs directly.
    ComPtr<IWICBitmapDecoder> decoder;
    const CLSID* direct = IsGif(data)   ? &CLSID_WICGifDecoder
                          : IsBmp(data) ? &CLSID_WICBmpDecoder
                          : IsIco(data) ? &CLSID_WICIcoDecoder
                                        : nullptr;
    // A decoder created by class id knows no data yet and needs Initialize;
    // CreateDecoderFromStream does both steps.
    if (direct) {
        if (FAILED(::CoCreateInstance(*direct, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                      reinterpret_cast<void**>(decoder.put()))) ||
            FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
            return false;
    } else if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                       decoder.put()))) {
        return false;
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put()))) return false;
    // 32bppBGRA lies in memory as B, G, R, A, which a little-endian machine reads as 0xAARRGGBB:
    // the pixels can be copied without reordering, and the alpha is not premultiplied.
    ComPtr<IWICFormatConverter> converted;
    if (FAILED(factory->CreateFormatConverter(converted.put())) ||
        FAILED(converted->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return false;
    UINT w = 0, h = 0;
    if (FAILED(converted->GetSize(&w, &h)) || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (FAILED(converted->CopyPixels(nullptr, w * 4, static_cast<UINT>(px.size() * 4),
                                     reinterpret_cast<BYTE*>(px.data()))))
        return false;
    out.width = static_cast<std::int32_t>(w);
    out.height = static_cast<std::int32_t>(h);
    out.argb = std::move(px);
    return true;
}

// Chosen by the first bytes alone: when the embedded decoder refuses a GIF or BMP, WIC is not
// tried.
bool DecodePicture(const Bytes& data, DecodedPixels& out)
{
    out = {};
    if (data.empty() || data.size() > kMaxPictureBytes) return false;
    if (IsGif(data) || IsBmp(data)) return DecodeEmbedded(data, out);
    return DecodePictureWithSystem(data, out);
}

namespace {

std::shared_ptr<const Bytes> NoBytes()
{
    static const auto none = std::make_shared<const Bytes>();
    return none;
}

// A 32-bit DIB section of the pixels, premultiplied as AlphaBlend wants them.
UniqueBitmap PremultipliedBitmap(const std::vector<std::uint32_t>& argb, std::int32_t width, std::int32_t height)
{
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDib32(width, height, &bits));
    // Too few pixels would make the loop read past the end of argb; the caller gets a null bitmap
    // instead.
    if (!bitmap || !bits || argb.size() < static_cast<std::size_t>(width) * height) return UniqueBitmap();
    auto* dst = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const std::uint32_t p = argb[i];
        const std::uint32_t a = p >> 24;
        // With a = 128 a red of 100 becomes 100 * 128 / 255 = 50. Rounding down keeps each colour
        // at or below alpha, as premultiplied pixels require.
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return bitmap;
}

std::shared_ptr<const Picture::Decode> DecodeOnce(std::shared_ptr<const Bytes> source)
{
    // Keyed by the bytes' hash; an entry lives as long as a picture uses it.
    static std::unordered_multimap<std::size_t, std::weak_ptr<const Picture::Decode>> cache;
    const std::size_t key = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(source->data()), source->size()));
    // Expired entries leave the cache only here, so each call sweeps the whole map.
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.expired()) it = cache.erase(it);
        else ++it;
    }
    const auto [from, to] = cache.equal_range(key);
    // An equal hash is no proof, so the bytes are compared too. lock() makes hit an owner, which
    // keeps the decode alive while it is compared and returned.
    for (auto it = from; it != to; ++it)
        if (auto hit = it->second.lock(); hit && *hit->source == *source) return hit;

    auto d = std::make_shared<Picture::Decode>();
    d->source = std::move(source);
    // On failure bitmap stays null and the entry is cached all the same, so equal bad bytes are
    // not decoded again while a picture holds them.
    if (DecodePicture(*d->source, d->pixels))
        d->bitmap = PremultipliedBitmap(d->pixels.argb, d->pixels.width, d->pixels.height);
    cache.emplace(key, d);
    return d;
}

}  // namespace

Picture::Picture(Bytes data) : bytes_(std::make_shared<const Bytes>(std::move(data))) {}

const Bytes& Picture::bytes() const { return bytes_ ? *bytes_ : *NoBytes(); }

// Fills a mutable field, so const methods can decode late. There is a result to refer to even for
// bytes that are no picture.
const Picture::Decode& Picture::Decoded() const
{
    if (!decoded_) decoded_ = DecodeOnce(bytes_ ? bytes_ : NoBytes());
    return *decoded_;
}

void Picture::Draw(HDC dc, int x, int y) const
{
    if (empty()) return;
    const RECT r{x, y, x + width(), y + height()};
    DrawScaled(dc, r);
}

void Picture::DrawScaled(HDC dc, const RECT& dst) const
{
    if (empty()) return;
    const Decode& d = Decoded();
    MemoryDC src(dc, d.bitmap.get());
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::SetStretchBltMode(dc, HALFTONE);
    ::AlphaBlend(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.get(), 0, 0,
                 d.pixels.width, d.pixels.height, bf);
}

std::int32_t Picture::WidthAt(std::int32_t dpi) const { return ScaleForDpi(width(), dpi); }
std::int32_t Picture::HeightAt(std::int32_t dpi) const { return ScaleForDpi(height(), dpi); }

void Picture::DrawAt(HDC dc, int x, int y, std::int32_t dpi) const
{
    if (empty()) return;
    if (dpi == kDesignDpi || dpi <= 0) return Draw(dc, x, y);
    const std::int32_t w = WidthAt(dpi), h = HeightAt(dpi);
    if (w <= 0 || h <= 0) return;
    // One size is kept: a picture drawn in turn at two scaled DPIs is resampled at each change.
    if (scaledDpi_ != dpi || !scaled_) {
        const DecodedPixels& p = pixels();
        scaled_ = std::make_shared<const UniqueBitmap>(
            PremultipliedBitmap(ScalePixelsSmooth(p.argb, p.width, p.height, w, h), w, h));
        scaledDpi_ = dpi;
    }
    // A null scaled_ means not tried yet; a null bitmap inside it means tried and failed, which is
    // not repeated for this DPI.
    if (!*scaled_) return;
    MemoryDC src(dc, scaled_->get());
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
    // Two entries need 6 + 32 = 38 bytes.
    if (count == 0 || data.size() < 6 + 16u * count) return UniqueCursor();
    // The entry with the most colour is the one the system would pick at 32x32.
    std::size_t best = 0;
    unsigned bestDepth = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16u * i;
        const unsigned off = u32(e + 12), size = u32(e + 8);
        // Entries that point into the directory or past the end are skipped, not fatal. off is
        // compared first so that data.size() - off cannot wrap, and at least 40 bytes of image
        // make the read at off + 14 valid.
        if (off < 6 + 16u * count || size < 40 || off > data.size() || size > data.size() - off) continue;
        const unsigned depth = u16(off + 14);
        // Strictly greater: of equal depths the first entry wins, and a depth of 0 is never
        // chosen, which is what the test after the loop relies on.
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
    // FALSE asks for a cursor rather than an icon. A stretchTo of 0 without LR_DEFAULTSIZE keeps
    // the size of the image.
    return UniqueCursor(::CreateIconFromResourceEx(res.data(), static_cast<DWORD>(res.size()), FALSE, 0x00030000,
                                                   stretchTo, stretchTo, LR_DEFAULTCOLOR));
}
