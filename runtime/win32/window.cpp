#include "runtime/codepage.h"
#include "runtime/dpi_scale.h"
#include "runtime/unit_rules.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"


namespace {
const wchar_t kWindowClass[] = L"TintoraWindow";

void RegisterWindowClass()
{
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TopWindow::Proc;
    wc.hInstance = Instance();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(Instance(), MAKEINTRESOURCEW(1));
    wc.lpszClassName = kWindowClass;
    ::RegisterClassExW(&wc);
    done = true;
}

// A unit's template with its places and sizes at this DPI; its font height
// stays a design value, scaled when the font is made.
UnitTemplate AtDpi(UnitTemplate t, std::int32_t dpi)
{
    t.left = ScaleForDpi(t.left, dpi);
    t.top = ScaleForDpi(t.top, dpi);
    t.width = ScaleForDpi(t.width, dpi);
    t.height = ScaleForDpi(t.height, dpi);
    return t;
}

std::optional<Event> MouseEvent(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN: return Event::LeftButtonDown;
    case WM_LBUTTONUP: return Event::LeftButtonUp;
    case WM_RBUTTONUP: return Event::RightButtonUp;
    case WM_MOUSEMOVE: return Event::MouseMove;
    default: return std::nullopt;
    }
}
}  // namespace

std::optional<Event> MouseEventOf(UINT msg) { return MouseEvent(msg); }

TopWindow::TopWindow(const WindowTemplate& t, bool modal) : t_(t), modal_(modal) {}

TopWindow::~TopWindow()
{
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

void TopWindow::Create(HWND owner)
{
    RegisterWindowClass();
    if (!t_.backPicture.empty()) back_ = Picture(PictureResource(t_.backPicture));
    // The primary display's DPI, where a centred window goes; the window's
    // own, once it exists, is checked below.
    dpi_ = static_cast<std::int32_t>(::GetDpiForSystem());
    RECT place{};
    auto placeAtDpi = [&] {
        const int w = ScaleForDpi(t_.width, dpi_), h = ScaleForDpi(t_.height, dpi_);
        int x = ScaleForDpi(t_.left, dpi_), y = ScaleForDpi(t_.top, dpi_);
        if (t_.centred) {
            x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
            y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        }
        place = RECT{x, y, x + w, y + h};
    };
    placeAtDpi();
    // No frame and no title bar; the system menu stays, for Move and for the
    // task-bar button's own menu.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    DWORD ex = WS_EX_CONTROLPARENT;
    if (t_.taskbarButton && !owner) ex |= WS_EX_APPWINDOW;
    hwnd_ = ::CreateWindowExW(ex, kWindowClass, WideFromGbk(t_.caption).c_str(), style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, owner, nullptr, Instance(), this);
    if (!hwnd_) return;
    // A design place on another monitor: that monitor's DPI.
    if (const auto own = static_cast<std::int32_t>(::GetDpiForWindow(hwnd_)); own > 0 && own != dpi_) {
        dpi_ = own;
        placeAtDpi();
        ::SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The list keeps template order, for lookups that take the first match.
    for (const auto& ut : t_.units) units_.push_back(MakeUnit(*this, AtDpi(ut, dpi_)));
    // Template order is stacking order: each unit lies above the siblings
    // after it, which is where the system puts a new child window (below
    // those made before it). A group box is listed after the units it holds,
    // so units on the window get their windows first, then those inside
    // group boxes.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& unit : units_) {
            const UnitId parentId = unit->settings().parent;
            if ((parentId != 0) != (pass == 1)) continue;
            unit->Create(parentId ? FindUnit(parentId)->hwnd() : hwnd_);
            if (!unit->HasWindow()) continue;
            if (!unit->hwnd()) {
                hwnd_ = nullptr;
                return;
            }
        }
    }
    Raise(Event::Created);
}

Unit* TopWindow::FindUnit(UnitId id)
{
    for (auto& u : units_)
        if (u->settings().id == id) return u.get();
    return nullptr;
}

Unit* TopWindow::UnitOfHwnd(HWND h)
{
    for (auto& u : units_)
        if (u->hwnd() == h && h) return u.get();
    return nullptr;
}

PropertyValue TopWindow::Read(Property p)
{
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    switch (p) {
    case Property::Left: return static_cast<std::int32_t>(r.left);
    case Property::Top: return static_cast<std::int32_t>(r.top);
    case Property::Width: return static_cast<std::int32_t>(r.right - r.left);
    case Property::Height: return static_cast<std::int32_t>(r.bottom - r.top);
    case Property::BackPicture: return back_.bytes();
    default: ReportRuntimeError(Gbk(u8"窗口没有此属性"));
    }
}

void TopWindow::Write(Property p, const PropertyValue& v)
{
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    switch (p) {
    case Property::Left:
    case Property::Top: {
        const std::int32_t i = ValueAs<std::int32_t>(v);
        ::SetWindowPos(hwnd_, nullptr, p == Property::Left ? i : r.left, p == Property::Top ? i : r.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    case Property::Width:
    case Property::Height: {
        const std::int32_t i = ValueAs<std::int32_t>(v);
        ::SetWindowPos(hwnd_, nullptr, 0, 0, p == Property::Width ? i : r.right - r.left,
                       p == Property::Height ? i : r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    case Property::BackPicture:
        back_ = Picture(ValueAs<Bytes>(v));
        ::InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    default:
        ReportRuntimeError(Gbk(u8"窗口没有此属性"));
    }
}

void TopWindow::Raise(Event e, MouseArgs args)
{
    const auto it = t_.events.find(e);
    if (it != t_.events.end()) DispatchHandler(it->second, args);
}

void TopWindow::DisableOthers()
{
    // Every other enabled top-level window of this thread, as a modal window does.
    struct Ctx { TopWindow* self; std::vector<HWND>* out; } ctx{this, &disabled_};
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        if (h != c->self->hwnd_ && ::IsWindowVisible(h) && ::IsWindowEnabled(h)) {
            ::EnableWindow(h, FALSE);
            c->out->push_back(h);
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&ctx));
}

void TopWindow::Close()
{
    if (!hwnd_) return;
    // Enabled again before this window goes, so that activation returns to them.
    for (HWND h : disabled_)
        if (::IsWindow(h)) ::EnableWindow(h, TRUE);
    disabled_.clear();
    ::DestroyWindow(hwnd_);
}

bool TopWindow::SetShape(const Bytes& picture, std::int32_t transparent)
{
    // The shape is usually the window's own picture: decoded once for both.
    const bool own = picture == back_.bytes();
    const Picture other = own ? Picture() : Picture(picture);
    const Picture& shape = own ? back_ : other;
    if (shape.empty()) return false;
    shapePicture_ = picture;
    shapeTransparent_ = transparent;
    // The region of the background as it is drawn at this DPI; a pixel is in
    // or out, so it is sampled, not blended.
    DecodedPixels scaled;
    const DecodedPixels* px = &shape.pixels();
    if (dpi_ != kDesignDpi) {
        scaled.width = ScaleForDpi(px->width, dpi_);
        scaled.height = ScaleForDpi(px->height, dpi_);
        scaled.argb = ScalePixelsNearest(px->argb, px->width, px->height, scaled.width, scaled.height);
        px = &scaled;
    }
    const auto runs = ShapeRuns(px->argb, px->width, px->height, transparent);
    std::vector<std::byte> buf(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* rd = reinterpret_cast<RGNDATA*>(buf.data());
    rd->rdh.dwSize = sizeof(RGNDATAHEADER);
    rd->rdh.iType = RDH_RECTANGLES;
    rd->rdh.nCount = static_cast<DWORD>(runs.size());
    rd->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    rd->rdh.rcBound = RECT{0, 0, px->width, px->height};
    auto* rects = reinterpret_cast<RECT*>(rd->Buffer);
    for (std::size_t i = 0; i < runs.size(); ++i) rects[i] = RECT{runs[i].left, runs[i].y, runs[i].right, runs[i].y + 1};
    UniqueRegion rgn(::ExtCreateRegion(nullptr, static_cast<DWORD>(buf.size()), rd));
    if (!rgn) return false;
    // The window owns the region once it is set.
    if (!::SetWindowRgn(hwnd_, rgn.get(), TRUE)) return false;
    rgn.release();
    return true;
}

void TopWindow::PaintBackground(HDC dc, const RECT& rc, int originX, int originY)
{
    ::FillRect(dc, &rc, SolidBrushFor(t_.backColour));
    if (back_.empty()) return;
    const int w = back_.WidthAt(dpi_), h = back_.HeightAt(dpi_);
    if (w <= 0 || h <= 0) return;
    // Tiled from the window's top-left corner; rc is in dc coordinates.
    const int fromX = ((rc.left + originX) / w) * w, fromY = ((rc.top + originY) / h) * h;
    for (int y = fromY; y < rc.bottom + originY; y += h)
        for (int x = fromX; x < rc.right + originX; x += w) back_.DrawAt(dc, x - originX, y - originY, dpi_);
}

void TopWindow::OnDpiChanged(std::int32_t dpi, const RECT& suggested)
{
    if (dpi <= 0) return;
    const std::int32_t from = dpi_;
    dpi_ = dpi;
    if (from != dpi)
        for (auto& unit : units_) unit->ChangeDpi(from);
    // The system's suggestion keeps the window under the pointer as it crosses.
    ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!shapePicture_.empty()) SetShape(Bytes(shapePicture_), shapeTransparent_);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

LRESULT CALLBACK TopWindow::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TopWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = h;
        ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TopWindow*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(h, msg, wp, lp);
    return self->OnMessage(msg, wp, lp);
}

LRESULT TopWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT routed = 0;
    if (RouteChildMessage(msg, wp, lp, routed)) return routed;
    if (auto e = MouseEvent(msg)) {
        Raise(*e, MouseArgs{LOWORD(lp), HIWORD(lp), static_cast<std::int32_t>(wp)});
        return ::DefWindowProcW(hwnd_, msg, wp, lp);
    }
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        PAINTSTRUCT ps{};
        HDC dc = msg == WM_PAINT ? ::BeginPaint(hwnd_, &ps) : reinterpret_cast<HDC>(wp);
        RECT rc{};
        ::GetClientRect(hwnd_, &rc);
        UniqueBitmap buffer(CreateDib32(rc.right, rc.bottom));
        {
            MemoryDC mem(dc, buffer.get());
            PaintBackground(mem.get(), rc, 0, 0);
            ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, SRCCOPY);
        }
        if (msg == WM_PAINT) ::EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
        return 0;
    case WM_TIMER:
        if (Unit* u = FindUnit(static_cast<UnitId>(wp))) u->Raise(Event::TimerTick);
        return 0;
    case WM_ACTIVATE:
        // As a dialog does: the unit that had the focus gets it back when
        // the window is activated again, by Alt+Tab or a click anywhere.
        if (LOWORD(wp) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus && ::IsChild(hwnd_, focus)) focusWhenDeactivated_ = focus;
            return 0;
        }
        if (!HIWORD(wp) && focusWhenDeactivated_ && ::IsChild(hwnd_, focusWhenDeactivated_)) {
            ::SetFocus(focusWhenDeactivated_);
            return 0;
        }
        return ::DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_ACTIVATEAPP:
        // Another program's window is active now: the balloon would stay
        // on top of it.
        if (!wp) HideShownBalloon();
        return ::DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_COMMAND:
        return 0;  // IDOK / IDCANCEL of the dialog navigation: keys have their own rules here
    case WM_CLOSE:
        // The close request: no handler can veto it in this program.
        Close();
        return 0;
    case kCloseRequestMessage:
        Close();
        return 0;
    case WM_NCDESTROY: {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        NotifyWindowDestroyed(this);
        return 0;
    }
    default:
        return ::DefWindowProcW(hwnd_, msg, wp, lp);
    }
}
