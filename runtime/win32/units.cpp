// The unit types: each is one small class over one HWND. Our own units use
// one window class whose procedure forwards to the unit; edit boxes and the
// balloon are the system's controls, whose notifications come to us through
// their parent.
#include "runtime/codepage.h"
#include "runtime/dpi_scale.h"
#include "runtime/unit_rules.h"
#include "runtime/web_address.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <map>
#include <unordered_map>

// Builds units from their templates and gives them windows, message handling, drawing and
// properties. MakeUnit constructs the object and Create then makes its window or starts its timer.
// Messages for our own window class reach UnitProc, which finds the unit in the window's user data
// and calls its virtual Proc; a derived Proc handles its own cases and passes the rest to
// Unit::Proc. Each unit works on its own copy of the settings, t_, which Paint reads, so a change
// of look is a store followed by Invalidate. Brushes, default fonts and cursors come from static
// caches shared by the units.
std::optional<Event> MouseEventOf(UINT msg);

namespace {

const wchar_t kUnitClass[] = L"TintoraUnit";

LRESULT CALLBACK UnitProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    // The create parameter is the unit that CreateOwnClass passed as this. Once it is stored,
    // WM_NCCREATE itself also goes on to the unit's Proc.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        static_cast<Unit*>(cs->lpCreateParams)->AttachWindow(h);
    }
    auto* unit = reinterpret_cast<Unit*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
    // Covers messages that come before WM_NCCREATE and after WM_NCDESTROY, when no unit is
    // attached.
    if (!unit) return ::DefWindowProcW(h, msg, wp, lp);
    // The last message a window gets. The link is cut here, so the unit's Proc does not see it.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        return ::DefWindowProcW(h, msg, wp, lp);
    }
    return unit->Proc(msg, wp, lp);
}

std::int32_t AsInt(const PropertyValue& v) { return ValueAs<std::int32_t>(v); }
// The reference points into v, so it is good only as long as v is.
const std::string& AsText(const PropertyValue& v) { return ValueAs<std::string>(v); }
const Bytes& AsBytes(const PropertyValue& v) { return ValueAs<Bytes>(v); }

UINT TextAlign(Align a)
{
    switch (a) {
    case Align::Centre: return DT_CENTER;
    case Align::Right: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

// The rectangle is taken by value, since DrawTextW gets a pointer to it and callers keep their
// own.
void DrawCaption(HDC dc, RECT rc, const std::string& caption, HFONT font, std::int32_t colour, Align align,
                 bool wordWrap = false)
{
    if (caption.empty()) return;
    SelectGuard f(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ColourRef(colour));
    // The length handed to DrawTextW must be that of the converted text: a Chinese character is
    // two bytes in GBK but one wchar_t here.
    std::wstring w = WideFromGbk(caption);
    // A last line that does not wholly fit is still drawn, clipped at the bottom:
    // fonts with a tall line pitch would otherwise lose it.
    const UINT lines = wordWrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    ::DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rc, lines | DT_NOPREFIX | TextAlign(align));
}

// The unit's client area, drawn into a buffer first so that nothing flickers.
void PaintBuffered(Unit& u, HWND h, HDC dc)
{
    RECT rc{};
    ::GetClientRect(h, &rc);
    // A minimised or zero-sized unit has nothing to show, and a bitmap needs a positive size.
    if (rc.right <= 0 || rc.bottom <= 0) return;
    UniqueBitmap buffer(CreateDib32(rc.right, rc.bottom));
    MemoryDC mem(dc, buffer.get());
    // The buffer has the client area's size and origin, so Paint draws in client coordinates. It
    // must cover the whole area, because all of it is copied to the window.
    u.Paint(mem.get(), rc);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------

class LabelUnit : public Unit {
public:
    using Unit::Unit;
    void Create(HWND parent) override { CreateOwnClass(parent, 0); }
    // Caption is not listed, so reading or writing it on a label ends in NoSuchProperty, although
    // the label draws its caption from the settings.
    std::span<const Property> StoredProperties() const override
    {
        static constexpr Property kStored[] = {Property::BackColour, Property::Border};
        return kStored;
    }
    void Paint(HDC dc, const RECT& client) override
    {
        RECT rc = client;
        ::FillRect(dc, &rc, SolidBrushFor(t_.backColour));
        // Both borders shrink rc, so the caption is laid out inside them; any other value draws no
        // border and leaves the full area.
        if (t_.border == 3) {
            ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        } else if (t_.border == 5) {
            ::FrameRect(dc, &rc, ::GetSysColorBrush(COLOR_WINDOWFRAME));
            ::InflateRect(&rc, -1, -1);
        }
        DrawCaption(dc, rc, t_.caption, Font(), t_.textColour, t_.align);
    }
};

class TransLabelUnit : public Unit {
public:
    using Unit::Unit;
    void Create(HWND parent) override { CreateOwnClass(parent, 0); }
    // The background is drawn from the label's place in the window: for a label at (30, 20), its
    // own corner shows window point (30, 20), so a tiled picture runs on without a seam.
    void Paint(HDC dc, const RECT& client) override
    {
        // No background of its own: what lies behind it is the window's.
        window_.PaintBackground(dc, client, t_.left, t_.top);
        DrawCaption(dc, client, t_.caption, Font(), t_.textColour, t_.align, t_.wordWrap);
    }
};

class GroupBoxUnit : public Unit {
public:
    using Unit::Unit;
    // WS_CLIPCHILDREN keeps the box from painting over the units inside it, and
    // WS_EX_CONTROLPARENT lets the Tab key reach them.
    void Create(HWND parent) override { CreateOwnClass(parent, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT); }
    void Paint(HDC dc, const RECT& client) override
    {
        ::FillRect(dc, &client, SolidBrushFor(t_.backColour));
        // Selected before measuring, as the metrics and the text extent are those of the font in
        // the device context.
        SelectGuard f(dc, Font());
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        RECT frame = client;
        // The top line runs through the middle of the title: with text 16 pixels high it lies at
        // 8.
        frame.top += tm.tmHeight / 2;
        ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (t_.caption.empty()) return;
        std::wstring w = WideFromGbk(t_.caption);
        SIZE sz{};
        ::GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &sz);
        // Wipes the frame behind the title with a small gap on both sides. At 96 DPI a text 40
        // pixels wide gets a patch from 8 to 52 and is drawn from 10 to 50.
        RECT title{Scaled(8), 0, Scaled(8) + sz.cx + Scaled(4), tm.tmHeight};
        ::FillRect(dc, &title, SolidBrushFor(t_.backColour));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ColourRef(t_.textColour));
        ::TextOutW(dc, Scaled(10), 0, w.c_str(), static_cast<int>(w.size()));
    }
};

class PicBoxUnit : public Unit {
public:
    PicBoxUnit(TopWindow& w, const UnitTemplate& t) : Unit(w, t)
    {
        if (!t_.picture.empty()) picture_ = Picture(PictureResource(t_.picture));
    }
    void Create(HWND parent) override { CreateOwnClass(parent, 0); }
    std::span<const Property> StoredProperties() const override
    {
        static constexpr Property kStored[] = {Property::BackColour};
        return kStored;
    }
    // Handing out the member's address is all it takes for Unit::Read to return the picture's
    // bytes and for Unit::Write to replace it.
    Picture* PictureProperty(Property p) override { return p == Property::Picture ? &picture_ : nullptr; }
    void Paint(HDC dc, const RECT& client) override
    {
        ::FillRect(dc, &client, SolidBrushFor(t_.backColour));
        // Also keeps the divisions below from meeting a picture of zero width or height.
        if (picture_.empty()) return;
        if (!t_.fitPicture) return picture_.DrawAt(dc, 0, 0, window_.dpi());
        // Centred, and shrunk (never grown past its own size at this DPI) to
        // fit, keeping its proportions.
        const double sx = static_cast<double>(client.right) / picture_.width();
        const double sy = static_cast<double>(client.bottom) / picture_.height();
        // The smallest factor wins. At 96 DPI a 200 by 100 picture in a 100 by 100 box gets min(1,
        // 0.5, 1) = 0.5, so it is drawn 100 by 50, 25 pixels from the top. At 192 DPI a 40 by 40
        // picture in a 200 by 200 box stops at factor 2, not 5.
        const double s = std::min({static_cast<double>(window_.dpi()) / kDesignDpi, sx, sy});
        const int w = static_cast<int>(picture_.width() * s), h = static_cast<int>(picture_.height() * s);
        // Right and bottom are counted from the rounded left and top, so an odd remainder shifts
        // the picture by a pixel but does not change its size.
        const RECT dst{(client.right - w) / 2, (client.bottom - h) / 2, (client.right - w) / 2 + w,
                       (client.bottom - h) / 2 + h};
        picture_.DrawScaled(dc, dst);
    }

private:
    Picture picture_;
};

class PicBtnUnit : public Unit {
public:
    PicBtnUnit(TopWindow& w, const UnitTemplate& t) : Unit(w, t)
    {
        if (!t_.picture.empty()) normal_ = Picture(PictureResource(t_.picture));
        if (!t_.hoverPicture.empty()) hover_ = Picture(PictureResource(t_.hoverPicture));
    }
    void Create(HWND parent) override { CreateOwnClass(parent, 0); }
    // Just the hover picture can be read or replaced while the program runs; Property::Picture
    // ends in NoSuchProperty for this type.
    Picture* PictureProperty(Property p) override { return p == Property::HoverPicture ? &hover_ : nullptr; }
    void Paint(HDC dc, const RECT& client) override
    {
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        // Without a hover picture the button keeps its normal one under the pointer.
        const Picture& p = hot_ && !hover_.empty() ? hover_ : normal_;
        p.DrawAt(dc, 0, 0, window_.dpi());
    }
    LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
        case WM_MOUSEMOVE:
            SetHot(true);
            break;
        case WM_MOUSELEAVE:
            SetHot(false);
            break;
        // The class takes double clicks, so a quick second press comes as
        // WM_LBUTTONDBLCLK: it is a press all the same.
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
            // The capture set next brings the release here even when the pointer has left the
            // button, so a press cannot stay pending.
            pressed_ = true;
            ::SetCapture(hwnd_);
            break;
        case WM_LBUTTONUP: {
            // Taken first, because pressed_ is cleared below, and again by the WM_CAPTURECHANGED
            // that ReleaseCapture sends.
            const bool wasPressed = pressed_;
            pressed_ = false;
            if (::GetCapture() == hwnd_) ::ReleaseCapture();
            RECT rc{};
            ::GetClientRect(hwnd_, &rc);
            // Signed, so that a release left of or above the button gives a negative point and
            // fails the test for a click.
            const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            // Called here because this case returns without Unit::Proc. A bound button-up event
            // therefore comes before Click.
            HandleMouse(msg, wp, lp);
            // A click needs both the press and the release on the button. It is the last step, so
            // no member is used after the handler has run.
            if (wasPressed && ::PtInRect(&rc, pt)) Raise(Event::Click);
            return 0;
        }
        // When another window takes the capture the press is cancelled, and a later release raises
        // no click.
        case WM_CAPTURECHANGED:
            pressed_ = false;
            break;
        default:
            break;
        }
        return Unit::Proc(msg, wp, lp);
    }

private:
    Picture normal_, hover_;
    bool pressed_ = false;
};

class HyperLinkerUnit : public Unit {
public:
    using Unit::Unit;
    // The caption is also the window text, so that screen readers and other
    // programs read what the link shows.
    void Create(HWND parent) override
    {
        // The window has to exist first: ShowCaptionAsText does nothing without one.
        CreateOwnClass(parent, 0);
        ShowCaptionAsText();
    }
    void Write(Property p, const PropertyValue& v) override
    {
        // The base stores the new caption first, since the window text is taken from the settings.
        Unit::Write(p, v);
        if (p == Property::Caption) ShowCaptionAsText();
    }
    std::span<const Property> StoredProperties() const override
    {
        static constexpr Property kStored[] = {Property::Caption, Property::LinkTarget};
        return kStored;
    }
    void Paint(HDC dc, const RECT& client) override
    {
        ::FillRect(dc, &client, SolidBrushFor(t_.backColour));
        // Pointed at wins over visited, and visited over the plain text colour.
        const std::int32_t colour = hot_ ? t_.hoverColour : visited_ ? t_.visitedColour : t_.textColour;
        DrawCaption(dc, client, t_.caption, Font(), colour, Align::Left);
    }
    LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
        case WM_MOUSEMOVE:
            SetHot(true);
            break;
        case WM_MOUSELEAVE:
            SetHot(false);
            break;
        case WM_LBUTTONDOWN:
            // The link counts as visited only when the shell took the address. The press then goes
            // on to Unit::Proc, so a bound button-down event is raised either way.
            if (OpenWebAddress(t_.linkTarget)) {
                visited_ = true;
                Invalidate();
            }
            break;
        case WM_SETCURSOR:
            // The hand is the default for links; a cursor named in the settings is left to
            // Unit::Proc. Returning TRUE keeps the default handling from putting the class's arrow
            // back.
            if (t_.cursor.empty()) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        default:
            break;
        }
        return Unit::Proc(msg, wp, lp);
    }

private:
    void ShowCaptionAsText() const
    {
        if (hwnd_) ::SetWindowTextW(hwnd_, WideFromGbk(t_.caption).c_str());
    }

    // Lasts as long as the unit: a new link target does not reset it.
    bool visited_ = false;
};

class TimerUnit : public Unit {
public:
    using Unit::Unit;
    bool HasWindow() const override { return false; }
    // The timer belongs to the top window, so the parent is ignored and hwnd_ stays null. The base
    // class checks for that before it moves or repaints anything.
    void Create(HWND) override { Apply(); }
    PropertyValue Read(Property p) override
    {
        if (p == Property::Interval) return t_.interval;
        return Unit::Read(p);
    }
    void Write(Property p, const PropertyValue& v) override
    {
        if (p != Property::Interval) return Unit::Write(p, v);
        t_.interval = AsInt(v);
        Apply();
    }

private:
    void Apply()
    {
        const HWND owner = window_.hwnd();
        // With no callback, ticks arrive as WM_TIMER at the top window, with the unit's id as
        // timer id. Setting a running timer again replaces it and starts the interval afresh, even
        // for an unchanged value; zero or less stops it.
        if (t_.interval > 0) ::SetTimer(owner, t_.id, static_cast<UINT>(t_.interval), nullptr);
        else ::KillTimer(owner, t_.id);
    }
};

}  // namespace

// ---- Unit base -------------------------------------------------------------

namespace {
// A cursor's design size is the system's 32 pixels; at 96 DPI the file's own
// size is taken as it is.
int CursorSizeAt(std::int32_t dpi) { return dpi == kDesignDpi ? 0 : ScaleForDpi(32, dpi); }
}  // namespace

Unit::Unit(TopWindow& window, const UnitTemplate& settings) : window_(window), t_(settings) {}

std::int32_t Unit::Scaled(std::int32_t designPixels) const { return ScaleForDpi(designPixels, window_.dpi()); }

void Unit::ChangeDpi(std::int32_t fromDpi)
{
    // The window must already hold its new DPI when this is called, since both the places and the
    // new font are worked out from it.
    const std::int32_t to = window_.dpi();
    t_.left = RescalePixels(t_.left, fromDpi, to);
    t_.top = RescalePixels(t_.top, fromDpi, to);
    t_.width = RescalePixels(t_.width, fromDpi, to);
    t_.height = RescalePixels(t_.height, fromDpi, to);
    // The old font lives until the control has taken the new one.
    const UniqueFont old = std::move(font_);
    // font_ is empty by now, so a call to Font() from here makes the unit's own font at the new
    // DPI. Default fonts need no such step, being kept by DPI.
    FontChanged();
    if (hwnd_) ::SetWindowPos(hwnd_, nullptr, t_.left, t_.top, t_.width, t_.height, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void Unit::Create(HWND parent) { CreateOwnClass(parent, 0); }

void Unit::CreateOwnClass(HWND parent, DWORD style, DWORD exStyle)
{
    // The class is registered with the first unit made and serves all later ones.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        // One device context for all our units (they are painted one at a
        // time, each through a buffer): under Wine every window that first
        // asks for a shared cache DC has a new one made for it, which reads
        // the display settings again, dozens of server round trips for the
        // first paint of the window.
        wc.style = CS_DBLCLKS | CS_CLASSDC;
        wc.lpfnWndProc = UnitProc;
        wc.hInstance = Instance();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kUnitClass;
        ::RegisterClassExW(&wc);
        registered = true;
    }
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (t_.visible) style |= WS_VISIBLE;
    if (!t_.enabled) style |= WS_DISABLED;
    if (t_.tabStop) style |= WS_TABSTOP;
    // Messages arrive during this call, so this must be fully constructed, which is why windows
    // are made in Create and not in a constructor. The id is cut to 16 bits, the width a control
    // id has in WM_COMMAND.
    hwnd_ = ::CreateWindowExW(exStyle, kUnitClass, L"", style, t_.left, t_.top, t_.width, t_.height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(t_.id & 0xFFFF)), Instance(), this);
}

namespace {
bool Holds(std::span<const Property> list, Property p) { return std::find(list.begin(), list.end(), p) != list.end(); }
}  // namespace

PropertyValue Unit::Read(Property p)
{
    // The type's own picture comes first, then its listed properties, then those that all units
    // have; what none of them knows ends the program.
    if (Picture* picture = PictureProperty(p)) return picture->bytes();
    if (Holds(StoredProperties(), p)) {
        switch (p) {
        case Property::BackColour: return t_.backColour;
        case Property::Border: return t_.border;
        case Property::Caption: return t_.caption;
        case Property::LinkTarget: return t_.linkTarget;
        default: break;
        }
    }
    switch (p) {
    case Property::Left: return t_.left;
    case Property::Top: return t_.top;
    case Property::Width: return t_.width;
    case Property::Height: return t_.height;
    case Property::Tag: return t_.tag;
    default: NoSuchProperty(p);
    }
}

void Unit::Write(Property p, const PropertyValue& v)
{
    if (Picture* picture = PictureProperty(p)) {
        *picture = Picture(AsBytes(v));
        Invalidate();
        return;
    }
    if (Holds(StoredProperties(), p)) {
        switch (p) {
        case Property::BackColour: t_.backColour = AsInt(v); break;
        case Property::Border: t_.border = AsInt(v); break;
        case Property::Caption: t_.caption = AsText(v); break;
        case Property::LinkTarget: t_.linkTarget = AsText(v); break;
        // A property listed by a type but without a case above is reported here, so a new stored
        // property needs a case in both Read and Write.
        default: NoSuchProperty(p);
        }
        // Colours, borders and captions show at the unit's next repaint.
        Invalidate();
        return;
    }
    switch (p) {
    case Property::Left: t_.left = AsInt(v); break;
    case Property::Top: t_.top = AsInt(v); break;
    case Property::Width: t_.width = AsInt(v); break;
    case Property::Height: t_.height = AsInt(v); break;
    // Returns early, as a tag neither shows nor moves the window.
    case Property::Tag: t_.tag = AsText(v); return;
    default: NoSuchProperty(p);
    }
    // Without a window the new place is just stored, and CreateOwnClass uses it later.
    if (hwnd_) ::SetWindowPos(hwnd_, nullptr, t_.left, t_.top, t_.width, t_.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Unit::NoSuchProperty(Property) const { ReportRuntimeError(Gbk(u8"单元没有此属性: ") + t_.name); }

void Unit::Invalidate() const
{
    // No erase is asked for, because each paint covers the whole client area from its buffer.
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void Unit::SetHot(bool over)
{
    if (over == hot_) return;
    hot_ = over;
    if (over) {
        // Windows drops the request once it has sent WM_MOUSELEAVE, so it is made anew each time
        // the pointer comes over the unit.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
        ::TrackMouseEvent(&tme);
    }
    Invalidate();
}

void Unit::Raise(Event e, MouseArgs args)
{
    const auto it = t_.events.find(e);
    // An event without a handler in the settings is silently passed over.
    if (it != t_.events.end()) DispatchHandler(it->second, args);
}

bool Unit::HandleMouse(UINT msg, WPARAM wp, LPARAM lp)
{
    const auto e = MouseEventOf(msg);
    if (!e || !Binds(*e)) return false;
    Raise(*e, MouseArgs{LOWORD(lp), HIWORD(lp), static_cast<std::int32_t>(wp)});
    return true;
}

HCURSOR Unit::Cursor() const
{
    // Null tells WM_SETCURSOR to fall through to the default handling, which shows the class's
    // arrow.
    if (t_.cursor.empty()) return nullptr;
    if (t_.cursor == "hand") return ::LoadCursorW(nullptr, IDC_HAND);
    // Made once per cursor file and DPI, when the pointer first needs it;
    // units that name the same file share it for the rest of the run.
    // Asked for at every pointer movement: the unit keeps what it last took.
    if (cursorMade_ && cursorDpi_ == window_.dpi()) return cursorMade_;
    static std::map<std::pair<std::string, std::int32_t>, UniqueCursor> made;
    // try_emplace adds an empty entry only for a new pair of file and DPI, so the file is decoded
    // once. A cursor that could not be made stays empty and is not tried again.
    auto [it, fresh] = made.try_emplace(std::make_pair(t_.cursor, window_.dpi()));
    if (fresh) it->second = CursorFromCurFile(PictureResource(t_.cursor), CursorSizeAt(window_.dpi()));
    // Not owned: the static map keeps the cursor, and its entries are not removed.
    cursorMade_ = it->second.get();
    cursorDpi_ = window_.dpi();
    return cursorMade_;
}

HFONT Unit::Font()
{
    // Units without a font of their own share the GUI font's face at 12
    // pixels: the stock 8-point font loses strokes of Chinese characters.
    // Heights are design pixels, scaled to the window's DPI.
    if (t_.font.useDefault) {
        static std::map<std::int32_t, UniqueFont> shared;  // by DPI
        UniqueFont& font = shared[window_.dpi()];
        if (!font) {
            LOGFONTW lf{};
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
            // A negative height means character height: -12 at 96 DPI, -18 at 144. Width 0 below
            // lets the system choose the width that suits it.
            lf.lfHeight = -Scaled(12);
            lf.lfWidth = 0;
            font.reset(::CreateFontIndirectW(&lf));
        }
        return font ? font.get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    // Made at first use and kept until ChangeDpi takes it away.
    if (!font_) {
        LOGFONTW lf{};
        lf.lfHeight = -Scaled(t_.font.height);  // a character height, not a cell height
        lf.lfWeight = t_.font.bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        const std::wstring face = WideFromGbk(t_.font.face);
        // At most 31 characters are copied; the structure was zeroed, so the name stays
        // terminated.
        face.copy(lf.lfFaceName, LF_FACESIZE - 1);
        font_.reset(::CreateFontIndirectW(&lf));
    }
    return font_.get();
}

LRESULT Unit::Proc(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT routed = 0;
    // A unit can be the parent of system controls, as in a group box, and their notifications then
    // arrive here instead of at the top window.
    if (RouteChildMessage(msg, wp, lp, routed)) return routed;
    switch (msg) {
    // Reports the background as erased; Paint fills it in the buffer, and erasing on the window
    // itself would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        // A unit without a frame has nothing to draw there, and the default
        // handling costs display-settings queries under Wine; a framed one
        // (a panel's static edge) needs it.
        if (!(::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE))) return 0;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        // BeginPaint also marks the area as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = ::BeginPaint(hwnd_, &ps);
        PaintBuffered(*this, hwnd_, dc);
        ::EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // The caller supplies the device context in wParam, so there is no BeginPaint here.
        PaintBuffered(*this, hwnd_, reinterpret_cast<HDC>(wp));
        return 0;
    case WM_SETCURSOR:
        if (HCURSOR c = Cursor(); c && LOWORD(lp) == HTCLIENT) {
            ::SetCursor(c);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MOUSEMOVE:
        // The result is ignored on purpose of order: the default handling follows whether or not a
        // handler ran.
        HandleMouse(msg, wp, lp);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

void Unit::Paint(HDC dc, const RECT& client) { ::FillRect(dc, &client, SolidBrushFor(t_.backColour)); }

// ---- shared helpers ----------------------------------------------------------

const wchar_t* OwnUnitClass() { return kUnitClass; }

COLORREF ColourRef(std::int32_t colour)
{
    if (colour == kButtonFaceColour) return ::GetSysColor(COLOR_BTNFACE);
    return static_cast<COLORREF>(colour & 0xFFFFFF);  // COLORREF is 0x00BBGGRR too
}

HBRUSH SolidBrushFor(std::int32_t colour)
{
    // Tested before masking, which would turn 0xFF000000 into plain black. The system owns this
    // brush, so it stays out of the cache, whose brushes are deleted with it.
    if (colour == kButtonFaceColour) return ::GetSysColorBrush(COLOR_BTNFACE);
    static std::map<std::int32_t, UniqueBrush> cache;
    auto& b = cache[colour & 0xFFFFFF];
    if (!b) b.reset(::CreateSolidBrush(ColourRef(colour)));
    return b.get();
}

namespace {
std::unordered_map<HWND, Unit*>& ControlUnits()
{
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::unordered_map<HWND, Unit*> units;
    return units;
}
}  // namespace

void RegisterControlUnit(HWND control, Unit* unit) { ControlUnits()[control] = unit; }
void UnregisterControlUnit(HWND control) { ControlUnits().erase(control); }

Unit* ControlUnit(HWND control)
{
    const auto it = ControlUnits().find(control);
    return it == ControlUnits().end() ? nullptr : it->second;
}

bool RouteChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    HWND child = nullptr;
    switch (msg) {
    // Null for a command from a menu or an accelerator, which is then left to the caller.
    case WM_COMMAND: child = reinterpret_cast<HWND>(lp); break;
    case WM_CTLCOLOREDIT: case WM_CTLCOLORSTATIC: child = reinterpret_cast<HWND>(lp); break;
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(lp)->hwndFrom; break;
    default: return false;
    }
    if (!child) return false;
    Unit* unit = ControlUnit(child);
    if (!unit) return false;
    switch (msg) {
    case WM_COMMAND: unit->OnCommand(HIWORD(wp)); result = 0; return true;
    case WM_NOTIFY: result = unit->OnNotify(reinterpret_cast<NMHDR*>(lp)); return true;
    default: {
        HBRUSH b = unit->OnCtlColor(reinterpret_cast<HDC>(wp));
        // Without a brush the message counts as not handled, and the control gets its default
        // colours. In each case that returns false, result is left untouched.
        if (!b) return false;
        result = reinterpret_cast<LRESULT>(b);
        return true;
    }
    }
}

bool OpenWebAddress(const std::string& gbkAddress)
{
    if (!IsOpenableWebAddress(gbkAddress)) return false;
    const std::wstring url = WideFromGbk(gbkAddress);
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof(sei);
    // The call finishes its work before returning, so url lives long enough, and a failure shows
    // no message box but comes back as false.
    sei.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    sei.lpVerb = L"open";
    sei.lpFile = url.c_str();
    sei.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&sei) != FALSE;
}

// Defined next to their classes, which stay private to their own source files.
std::unique_ptr<Unit> MakeEditBox(TopWindow& w, const UnitTemplate& t);
std::unique_ptr<Unit> MakeSuperBar(TopWindow& w, const UnitTemplate& t);
std::unique_ptr<Unit> MakeBalloon(TopWindow& w, const UnitTemplate& t);
std::unique_ptr<Unit> MakeDrawPanel(TopWindow& w, const UnitTemplate& t);

std::unique_ptr<Unit> MakeUnit(TopWindow& window, const UnitTemplate& t)
{
    // This only constructs the unit; Create must follow. A type outside the list passes the switch
    // and ends in the error report below.
    switch (t.type) {
    case UnitType::Label: return std::make_unique<LabelUnit>(window, t);
    case UnitType::TransLabel: return std::make_unique<TransLabelUnit>(window, t);
    case UnitType::GroupBox: return std::make_unique<GroupBoxUnit>(window, t);
    case UnitType::PicBox: return std::make_unique<PicBoxUnit>(window, t);
    case UnitType::PicBtn: return std::make_unique<PicBtnUnit>(window, t);
    case UnitType::HyperLinker: return std::make_unique<HyperLinkerUnit>(window, t);
    case UnitType::Timer: return std::make_unique<TimerUnit>(window, t);
    case UnitType::EditBox: return MakeEditBox(window, t);
    case UnitType::SuperBar: return MakeSuperBar(window, t);
    case UnitType::QTip: return MakeBalloon(window, t);
    case UnitType::DrawPanel: return MakeDrawPanel(window, t);
    }
    ReportRuntimeError(Gbk(u8"载入窗口模板数据段出错!"));
}
