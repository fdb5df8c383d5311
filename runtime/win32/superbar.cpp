// The channel slider: a horizontal bar showing its track picture and a thumb
// picture (at rest, pointed at, dragged). Drag the thumb, click the track to
// put the thumb there, or use the keys while it has the focus. Every change
// of the stored position raises PositionChanged once; no change, no event.
#include "runtime/codepage.h"
#include "runtime/unit_rules.h"
#include "runtime/win32/runtime_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the stored position as the one source of truth: the thumb's rectangle is worked out from
// it for each paint and each hit test, so what is drawn and what can be grabbed agree. Pointer
// input becomes a position through PositionAt, keys through BarKeyTarget, and both end in Move, as
// does a property write. A drag runs from the button press, which sets grab_ and takes the
// capture, until WM_CAPTURECHANGED.
class SuperBarUnit : public Unit {
public:
    SuperBarUnit(TopWindow& w, const UnitTemplate& t) : Unit(w, t)
    {
        if (!t_.trackPicture.empty()) track_ = Picture(PictureResource(t_.trackPicture));
        for (const auto& name : t_.thumbPictures) thumbs_.emplace_back(PictureResource(name));
        // Clamped directly, not through Move, so that building the bar raises no event.
        t_.position = ClampPosition(t_.minimum, t_.maximum, t_.position);
    }

    void Create(HWND parent) override { CreateOwnClass(parent, 0); }

    PropertyValue Read(Property p) override
    {
        if (p == Property::Position) return t_.position;
        return Unit::Read(p);
    }

    // A write by the program takes the same path as user input and raises PositionChanged too.
    // With a range of 0 to 100 and the position at 100, writing 150 clamps to 100 and raises
    // nothing.
    void Write(Property p, const PropertyValue& v) override
    {
        if (p != Property::Position) return Unit::Write(p, v);
        Move(ValueAs<std::int32_t>(v));
    }

    void Paint(HDC dc, const RECT& client) override
    {
        ::FillRect(dc, &client, SolidBrushFor(0xF1F1F1));
        if (!track_.empty()) track_.DrawScaled(dc, client);
        const Picture* thumb = Thumb();
        const RECT tr = ThumbRect();
        if (thumb && !thumb->empty()) thumb->DrawAt(dc, tr.left, tr.top, window_.dpi());
        else ::DrawEdge(dc, const_cast<RECT*>(&tr), EDGE_RAISED, BF_RECT | BF_MIDDLE);
        if (::GetFocus() == hwnd_) {
            RECT f = client;
            ::DrawFocusRect(dc, &f);
        }
    }

    LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        // Signed, because under capture the pointer can be left of the bar: 0xFFFB must read as
        // -5, not as 65531, which would throw the thumb to the far end.
        const int x = static_cast<short>(LOWORD(lp));
        const int y = static_cast<short>(HIWORD(lp));
        switch (msg) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate();
            break;
        case WM_LBUTTONDOWN: {
            ::SetFocus(hwnd_);
            const RECT tr = ThumbRect();
            if (x >= tr.left && x < tr.right) {
                // Keeping this distance stops the thumb from jumping under the pointer: with its
                // left edge at 40 and a press at 46, a move to 66 puts the edge at 60.
                grab_ = x - tr.left;
            } else {
                // A click on the track puts the thumb's middle there.
                grab_ = ThumbWidth() / 2;
                MoveByUser(PositionAt(x - grab_));
            }
            dragging_ = true;
            ::SetCapture(hwnd_);
            Invalidate();
            break;
        }
        case WM_MOUSEMOVE:
            if (dragging_) {
                MoveByUser(PositionAt(x - grab_));
            } else {
                const RECT tr = ThumbRect();
                SetHot(x >= tr.left && x < tr.right && y >= 0 && y < t_.height);
            }
            break;
        case WM_MOUSELEAVE:
            SetHot(false);
            break;
        case WM_LBUTTONUP:
            // Releasing the capture sends WM_CAPTURECHANGED, where the drag ends; losing the
            // capture to another window ends it the same way.
            if (::GetCapture() == hwnd_) ::ReleaseCapture();
            break;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            Invalidate();
            break;
        case WM_KEYDOWN:
            if (const auto key = KeyOf(wp)) {
                MoveByUser(BarKeyTarget(t_, t_.position, *key));
                return 0;
            }
            break;
        case TBM_GETPOS:  // lets outside tools read the bar like a trackbar
            return t_.position;
        default:
            break;
        }
        return Unit::Proc(msg, wp, lp);
    }

private:
    static std::optional<BarKey> KeyOf(WPARAM vk)
    {
        switch (vk) {
        case VK_LEFT: return BarKey::Left;
        case VK_RIGHT: return BarKey::Right;
        case VK_UP: return BarKey::Up;
        case VK_DOWN: return BarKey::Down;
        case VK_PRIOR: return BarKey::PageUp;
        case VK_NEXT: return BarKey::PageDown;
        case VK_HOME: return BarKey::Home;
        case VK_END: return BarKey::End;
        default: return std::nullopt;
        }
    }

    const Picture* Thumb() const
    {
        if (thumbs_.empty()) return nullptr;
        // With fewer than three pictures the last one stands in: given two, a dragged thumb shows
        // the pointed-at picture.
        const std::size_t i = dragging_ ? 2 : hot_ ? 1 : 0;
        return &thumbs_[std::min(i, thumbs_.size() - 1)];
    }

    int ThumbWidth() const
    {
        const Picture* p = Thumb();
        return p && !p->empty() ? p->WidthAt(window_.dpi()) : Scaled(11);
    }

    // At least 1, as PositionAt divides by it and a bar may be no wider than its thumb.
    int Travel() const { return std::max(1, t_.width - ThumbWidth()); }

    RECT ThumbRect() const
    {
        // 64-bit, since the range and the product can exceed 32 bits. For 0 to 100 with 200 pixels
        // of travel, position 25 puts the left edge at 50.
        const std::int64_t span = std::max<std::int64_t>(1, std::int64_t{t_.maximum} - t_.minimum);
        const int left = static_cast<int>((std::int64_t{t_.position} - t_.minimum) * Travel() / span);
        return RECT{left, 0, left + ThumbWidth(), t_.height};
    }

    // The position whose thumb's left edge is nearest to thumbLeft.
    std::int32_t PositionAt(int thumbLeft) const
    {
        const double span = static_cast<double>(t_.maximum) - t_.minimum;
        const double p = t_.minimum + std::round(static_cast<double>(thumbLeft) * span / Travel());
        // The double is bounded before the cast, because converting one outside the integer's
        // range is undefined.
        return ClampPosition(t_.minimum, t_.maximum, static_cast<std::int32_t>(std::clamp(p, -2e9, 2e9)));
    }

    void Move(std::int32_t wanted)
    {
        const std::int32_t p = ClampPosition(t_.minimum, t_.maximum, wanted);
        if (p == t_.position) return;
        // Stored before the event, so a handler reads the new position, and one that writes the
        // same value back stops at the test above.
        t_.position = p;
        Invalidate();
        Raise(Event::PositionChanged);
    }

    void MoveByUser(std::int32_t wanted)
    {
        Move(wanted);
        // Paints at once; WM_PAINT would otherwise wait behind the queued pointer messages and the
        // thumb would lag.
        if (hwnd_) ::UpdateWindow(hwnd_);
    }

    Picture track_;
    std::vector<Picture> thumbs_;
    bool dragging_ = false;
    int grab_ = 0;
};

}  // namespace

std::unique_ptr<Unit> MakeSuperBar(TopWindow& w, const UnitTemplate& t) { return std::make_unique<SuperBarUnit>(w, t); }
