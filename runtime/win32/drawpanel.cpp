// The draw panel: a background colour, a picture drawn tiled from its
// top-left corner, its own pointer and mouse events; panels may hold panels.
// A 24-bit BMP in the exact layout of a screen capture is kept as it is and
// drawn straight from its rows, so a full-screen snapshot is held once and
// never goes through a decoder; its pixels are read from that memory, never
// from the screen.
#include "runtime/bmp.h"
#include "runtime/win32/runtime_win32.h"

#include <algorithm>
#include <cstring>

namespace {

std::int32_t Wrap(std::int32_t v, std::int32_t size) { return ((v % size) + size) % size; }

std::int32_t FromArgb(std::uint32_t p) { return static_cast<std::int32_t>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF)); }

class DrawPanelUnit : public Unit {
public:
    using Unit::Unit;

    void Create(HWND parent) override
    {
        // Children of a panel (the colour panel of the picker) lie above it.
        CreateOwnClass(parent, WS_CLIPCHILDREN, t_.border == 3 ? WS_EX_STATICEDGE : 0);
    }

    std::span<const Property> StoredProperties() const override
    {
        static constexpr Property kStored[] = {Property::BackColour};
        return kStored;
    }

    PropertyValue Read(Property p) override
    {
        if (p != Property::BackPicture) return Unit::Read(p);
        if (bmp_) return bmpFile_;
        return picture_.bytes();
    }

    void Write(Property p, const PropertyValue& v) override
    {
        if (p != Property::BackPicture) return Unit::Write(p, v);
        SetPicture(ValueAs<Bytes>(v));
        Invalidate();
    }

    std::int32_t PixelColour(std::int32_t x, std::int32_t y) const
    {
        if (bmp_) return Bmp24PixelColour(bmp_->rows, bmp_->stride, bmp_->height, Wrap(x, bmp_->width), Wrap(y, bmp_->height));
        const auto back = static_cast<std::int32_t>(ColourRef(t_.backColour));
        if (picture_.empty()) return back;
        const std::uint32_t p = picture_.ArgbAt(Wrap(x, picture_.width()), Wrap(y, picture_.height()));
        const std::uint32_t a = p >> 24;
        if (a == 255) return FromArgb(p);
        // A see-through pixel shows the background colour behind it.
        const std::uint32_t over = static_cast<std::uint32_t>(FromArgb(p));
        std::int32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t f = (over >> shift) & 0xFF, b = (static_cast<std::uint32_t>(back) >> shift) & 0xFF;
            out |= static_cast<std::int32_t>((f * a + b * (255 - a) + 127) / 255) << shift;
        }
        return out;
    }

    void Paint(HDC dc, const RECT& rc) override
    {
        std::int32_t w = 0, h = 0;
        if (bmp_) {
            w = bmp_->width;
            h = bmp_->height;
        } else if (!picture_.empty()) {
            w = picture_.width();
            h = picture_.height();
        }
        // Drawn at its own size whatever the display's DPI: a snapshot shows
        // the screen pixel for pixel, and the pixel read is the one shown.
        // Tiles of a BMP cover it all; any other picture may let the colour through.
        if (!bmp_) ::FillRect(dc, &rc, SolidBrushFor(t_.backColour));
        if (w <= 0 || h <= 0) return;
        const auto* info = bmp_ ? reinterpret_cast<const BITMAPINFO*>(bmpFile_.data() + 14) : nullptr;
        for (int y = (rc.top / h) * h; y < rc.bottom; y += h) {
            for (int x = (rc.left / w) * w; x < rc.right; x += w) {
                if (!bmp_) {
                    picture_.Draw(dc, x, y);
                    continue;
                }
                // Only the part inside the area to paint goes to the device.
                const int left = std::max<int>(x, rc.left), top = std::max<int>(y, rc.top);
                const int right = std::min<int>(x + w, rc.right), bottom = std::min<int>(y + h, rc.bottom);
                // Rows are bottom-up, so the source's y counts from the picture's bottom edge.
                ::SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top),
                                    left - x, h - (bottom - y), 0, static_cast<UINT>(h), bmp_->rows.data(), info,
                                    DIB_RGB_COLORS);
            }
        }
    }

    LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
        case WM_PAINT: {
            // Straight to the window, only what needs painting: a buffer the
            // size of a full-screen panel would cost as much as its picture.
            PAINTSTRUCT ps{};
            HDC dc = ::BeginPaint(hwnd_, &ps);
            if (ps.rcPaint.right > ps.rcPaint.left && ps.rcPaint.bottom > ps.rcPaint.top) Paint(dc, ps.rcPaint);
            ::EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT rc{};
            ::GetClientRect(hwnd_, &rc);
            Paint(reinterpret_cast<HDC>(wp), rc);
            return 0;
        }
        case WM_SETCURSOR:
            // Without a pointer of its own a panel shows the standard arrow,
            // not the one of the panel that holds it.
            if (!Cursor() && LOWORD(lp) == HTCLIENT) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        default:
            break;
        }
        return Unit::Proc(msg, wp, lp);
    }

private:
    void SetPicture(const Bytes& data)
    {
        bmp_.reset();
        bmpFile_ = Bytes();
        picture_ = Picture();
        if (CanonicalBmp24(data)) {
            bmpFile_ = data;
            bmp_ = CanonicalBmp24(bmpFile_);
        } else if (!data.empty()) {
            picture_ = Picture(data);
        }
    }

    Bytes bmpFile_;                  // a canonical 24-bit BMP, kept whole
    std::optional<Bmp24View> bmp_;   // into bmpFile_
    Picture picture_;                // any other picture, decoded
};

}  // namespace

std::unique_ptr<Unit> MakeDrawPanel(TopWindow& w, const UnitTemplate& t) { return std::make_unique<DrawPanelUnit>(w, t); }

std::optional<std::int32_t> DrawPanelPixelColour(Unit& unit, std::int32_t x, std::int32_t y)
{
    auto* panel = dynamic_cast<DrawPanelUnit*>(&unit);
    if (!panel) return std::nullopt;
    return panel->PixelColour(x, y);
}
