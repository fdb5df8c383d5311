#include "runtime/codepage.h"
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
    int x = t_.left, y = t_.top;
    if (t_.centred) {
        x = (::GetSystemMetrics(SM_CXSCREEN) - t_.width) / 2;
        y = (::GetSystemMetrics(SM_CYSCREEN) - t_.height) / 2;
    }
    // No frame and no title bar; the system menu stays, for Move and for the
    // task-bar button's own menu.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    DWORD ex = WS_EX_CONTROLPARENT;
    if (t_.taskbarButton && !owner) ex |= WS_EX_APPWINDOW;
    hwnd_ = ::CreateWindowExW(ex, kWindowClass, WideFromGbk(t_.caption).c_str(), style, x, y, t_.width, t_.height,
                              owner, nullptr, Instance(), this);
    if (!hwnd_) return;
    // The list keeps template order, for lookups that take the first match.
    for (const auto& ut : t_.units) units_.push_back(MakeUnit(*this, ut));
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
    const Picture other = picture == back_.bytes() ? Picture() : Picture(picture);
    const Picture& shape = picture == back_.bytes() ? back_ : other;
    if (shape.empty()) return false;
    const DecodedPixels& px = shape.pixels();
    const auto runs = ShapeRuns(px.argb, px.width, px.height, transparent);
    std::vector<std::byte> buf(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* rd = reinterpret_cast<RGNDATA*>(buf.data());
    rd->rdh.dwSize = sizeof(RGNDATAHEADER);
    rd->rdh.iType = RDH_RECTANGLES;
    rd->rdh.nCount = static_cast<DWORD>(runs.size());
    rd->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    rd->rdh.rcBound = RECT{0, 0, px.width, px.height};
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
    const int w = back_.width(), h = back_.height();
    // Tiled from the window's top-left corner; rc is in dc coordinates.
    const int fromX = ((rc.left + originX) / w) * w, fromY = ((rc.top + originY) / h) * h;
    for (int y = fromY; y < rc.bottom + originY; y += h)
        for (int x = fromX; x < rc.right + originX; x += w) back_.Draw(dc, x - originX, y - originY);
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
