// The floor for the main window's start-up: the same window made straight on
// Win32, without the run time. Its class, styles, shape, the same 44 child
// windows (the same classes, styles, ids, rectangles, parents and stacking
// order), the same fonts, colours and captions, and the same pictures drawn
// from pixels decoded at build time (bench/twin_data.py). It fills the forms
// with the start colour as the program does, shows, paints and takes
// messages. bench/run.sh times it, as it does Tintora and the minimal window.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Rows follow one another with no padding, so the pixel at (x, y) is pixels[y * width + x];
// DrawPicture copies them in one block and Shape reads them row by row.
struct TwinPicture {
    int width, height;
    const std::uint32_t* pixels;  // premultiplied 0xAARRGGBB, top-down
};

// One row of the constant table kUnits. What changes at run time is kept in the Live entry of the
// same index.
struct TwinUnit {
    int kind;  // as below
    int id;
    // CreateUnit reads the parent's handle from g_live, so the parent must have been created
    // before its children.
    int parent;  // index into kUnits, or -1: on the window
    int left, top, width, height;
    bool visible, enabled, tabStop;
    const wchar_t* caption;  // an edit box's content
    int align;               // 0 left, 1 centre, 2 right
    const wchar_t* face;     // nullptr: the shared 12-pixel GUI font
    int fontHeight;
    bool bold;
    int textColour;
    std::uint32_t backColour;  // 0xFF000000: button face
    // Only the value 3 draws anything, and only on a kLabel: a thin sunken edge.
    int border;
    int picture, track, thumb;  // into kPictures, or -1
    bool fit;
    // maximum is the slider position at the right end of the track; interval is a timer's period
    // in milliseconds.
    int maximum, interval;
};

// TwinUnit::kind holds these as plain ints, so reordering the names changes what each table row
// means.
enum Kind { kLabel, kTransLabel, kGroupBox, kPicBox, kPicBtn, kHyperLinker, kEditBox, kSuperBar, kTimer, kBalloon };

#include "twin_data.h"

// A marker rather than a colour: its set top byte keeps it apart from every 24-bit colour, black
// included. Colour and Brush must test for it before they mask that byte off.
constexpr std::uint32_t kButtonFace = 0xFF000000;
// The program's start colour and what its first refresh writes.
constexpr COLORREF kStartColour = 0x1EE1B0;
constexpr int kRed = 0xB0, kGreen = 0xE1, kBlue = 0x1E;

// The changing half of a unit. CreateUnit sets it from the table, FillForms then overrides some
// back and position values, and Paint reads the result.
struct Live {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    std::uint32_t back = 0;
    const wchar_t* text = nullptr;
    int position = 0;
};

// Runs parallel to kUnits. hwnd stays null for timers and balloons, which have no window.
Live g_live[std::size(kUnits)];
// Each entry is null until DrawPicture first needs it, then is reused by every later paint.
HBITMAP g_bitmaps[std::size(kPictures)];
HFONT g_sharedFont = nullptr;
HWND g_main = nullptr;

COLORREF Colour(std::uint32_t c) { return c == kButtonFace ? ::GetSysColor(COLOR_BTNFACE) : (c & 0xFFFFFF); }

// The brushes are shared and stay in the cache, so callers must not delete them. ControlColour
// relies on this, as the edit box uses the brush after the call has returned.
HBRUSH Brush(std::uint32_t c)
{
    if (c == kButtonFace) return ::GetSysColorBrush(COLOR_BTNFACE);
    static std::vector<std::pair<std::uint32_t, HBRUSH>> made;
    for (const auto& [k, b] : made)
        if (k == (c & 0xFFFFFF)) return b;
    made.emplace_back(c & 0xFFFFFF, ::CreateSolidBrush(c & 0xFFFFFF));
    return made.back().second;
}

// The caller owns the bitmap and must delete it, unless it keeps it as g_bitmaps does. `bits`
// receives the address of its pixels.
HBITMAP Dib(int w, int h, void** bits)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the first row the top one, as in TwinPicture, so pixels can be
    // copied without flipping.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The pixels into a bitmap at the first draw, as the program does.
void DrawPicture(HDC dc, int index, RECT dst)
{
    if (index < 0) return;
    const TwinPicture& p = kPictures[index];
    if (!g_bitmaps[index]) {
        void* bits = nullptr;
        g_bitmaps[index] = Dib(p.width, p.height, &bits);
        std::copy(p.pixels, p.pixels + p.width * p.height, static_cast<std::uint32_t*>(bits));
    }
    const HDC src = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(src, g_bitmaps[index]);
    // AC_SRC_ALPHA expects premultiplied pixels, which the table holds; the constant 255 leaves
    // the blending to each pixel's own alpha.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::SetStretchBltMode(dc, HALFTONE);
    ::AlphaBlend(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src, 0, 0, p.width, p.height, bf);
    ::SelectObject(src, old);
    ::DeleteDC(src);
}

void DrawPictureAt(HDC dc, int index, int x, int y)
{
    // The index is tested here as well as in DrawPicture, because the rectangle already reads
    // kPictures[index].
    if (index >= 0) DrawPicture(dc, index, RECT{x, y, x + kPictures[index].width, y + kPictures[index].height});
}

// Paints the part of the window's background that lies behind a rectangle whose top left corner is
// at (originX, originY) in the window. For a unit at (40, 100) the picture is drawn at (-40,
// -100), so it joins up with the surroundings.
void WindowBackground(HDC dc, const RECT& rc, int originX, int originY)
{
    ::FillRect(dc, &rc, Brush(kWindowBack));
    DrawPictureAt(dc, kBackPicture, -originX, -originY);
}

void Caption(HDC dc, RECT rc, const wchar_t* caption, int alignment, HFONT font, COLORREF colour)
{
    if (!*caption) return;
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    const UINT align = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
    ::DrawTextW(dc, caption, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
    ::SelectObject(dc, old);
}

// Each kind drawn here first fills its whole client area, since the buffer from Buffered holds
// nothing of the window yet and WM_ERASEBKGND paints nothing. Edit boxes have a system class and
// draw themselves.
void Paint(const TwinUnit& u, const Live& l, HDC dc, const RECT& client)
{
    RECT rc = client;
    switch (u.kind) {
    case kLabel:
        ::FillRect(dc, &rc, Brush(l.back));
        // BF_ADJUST shrinks rc to the inside of the edge, so the caption is then laid out within
        // it.
        if (u.border == 3) ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        Caption(dc, rc, u.caption, u.align, l.font, Colour(u.textColour));
        break;
    case kTransLabel:
        WindowBackground(dc, rc, u.left, u.top);
        Caption(dc, rc, u.caption, u.align, l.font, Colour(u.textColour));
        break;
    case kHyperLinker:
        ::FillRect(dc, &rc, Brush(l.back));
        Caption(dc, rc, u.caption, 0, l.font, Colour(u.textColour));
        break;
    case kGroupBox: {
        ::FillRect(dc, &rc, Brush(l.back));
        // The font must be selected before the text is measured, as both the metrics and the
        // extent are those of the selected font.
        const HGDIOBJ old = ::SelectObject(dc, l.font);
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        RECT frame = rc;
        // Lowers the top line to the middle of the caption's height: with text 14 pixels high it
        // runs at y = 7.
        frame.top += tm.tmHeight / 2;
        ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        SIZE sz{};
        ::GetTextExtentPoint32W(dc, u.caption, static_cast<int>(wcslen(u.caption)), &sz);
        // Wipes the frame line behind the caption, so it has to follow DrawEdge. The text starts
        // at 10, which leaves 2 pixels free on either side of it.
        RECT title{8, 0, 8 + sz.cx + 4, tm.tmHeight};
        ::FillRect(dc, &title, Brush(l.back));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, Colour(u.textColour));
        ::TextOutW(dc, 10, 0, u.caption, static_cast<int>(wcslen(u.caption)));
        ::SelectObject(dc, old);
        break;
    }
    case kPicBox:
        ::FillRect(dc, &rc, Brush(l.back));
        if (u.picture < 0) break;
        if (!u.fit) {
            DrawPictureAt(dc, u.picture, 0, 0);
        } else {
            const TwinPicture& p = kPictures[u.picture];
            // The 1.0 keeps small pictures from being enlarged. A 200x100 picture in a 100x100 box
            // gets s = min(1, 0.5, 1) = 0.5, so it is drawn 100x50, centred with its top at 25.
            const double s = std::min({1.0, static_cast<double>(rc.right) / p.width, static_cast<double>(rc.bottom) / p.height});
            const int w = static_cast<int>(p.width * s), h = static_cast<int>(p.height * s);
            DrawPicture(dc, u.picture, RECT{(rc.right - w) / 2, (rc.bottom - h) / 2, (rc.right - w) / 2 + w, (rc.bottom - h) / 2 + h});
        }
        break;
    case kPicBtn:
        ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
        DrawPictureAt(dc, u.picture, 0, 0);
        break;
    case kSuperBar: {
        ::FillRect(dc, &rc, Brush(0xF1F1F1));
        DrawPicture(dc, u.track, rc);
        const int thumbWidth = u.thumb >= 0 ? kPictures[u.thumb].width : 11;
        // Scales the position to the free travel of the thumb. With width 266, thumb 11 and
        // maximum 255, position 176 gives 176 * 255 / 255 = 176. The lower bound of 1 on maximum
        // avoids a division by zero.
        const int left = l.position * std::max(1, u.width - thumbWidth) / std::max(1, u.maximum);
        DrawPictureAt(dc, u.thumb, left, 0);
        break;
    }
    default:
        break;
    }
}

int UnitOf(HWND h)
{
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (g_live[i].hwnd == h) return static_cast<int>(i);
    return -1;
}

// Edit boxes take their colours from their parent.
LRESULT ControlColour(WPARAM wp, LPARAM lp)
{
    const int i = UnitOf(reinterpret_cast<HWND>(lp));
    if (i < 0) return 0;
    const HDC dc = reinterpret_cast<HDC>(wp);
    ::SetTextColor(dc, Colour(kUnits[i].textColour));
    ::SetBkColor(dc, Colour(kUnits[i].backColour));
    // The brush fills the box around the text, while SetBkColor above covers only the cells behind
    // the characters, so both need the same colour.
    return reinterpret_cast<LRESULT>(Brush(kUnits[i].backColour));
}

// Draws the whole client area off screen and copies it over in one step, so no half-drawn state
// shows. A negative unit means the main window, which has only its background.
void Buffered(HWND h, HDC dc, int unit)
{
    RECT rc{};
    ::GetClientRect(h, &rc);
    // An empty client area has nothing to paint, and a bitmap of zero size cannot be made.
    if (rc.right <= 0 || rc.bottom <= 0) return;
    void* bits = nullptr;
    const HBITMAP buffer = Dib(rc.right, rc.bottom, &bits);
    const HDC mem = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(mem, buffer);
    if (unit < 0) WindowBackground(mem, rc, 0, 0);
    else Paint(kUnits[unit], g_live[unit], mem, rc);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(buffer);
}

// Serves both window classes, so messages of the main window and of the units arrive here and are
// told apart by comparing with g_main.
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Claims the background is erased; Buffered overwrites every pixel anyway, and a separate
    // erase would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(h, &ps);
        Buffered(h, dc, h == g_main ? -1 : UnitOf(h));
        ::EndPaint(h, &ps);
        return 0;
    }
    case WM_CTLCOLOREDIT:
        return ControlColour(wp, lp);
    case WM_DESTROY:
        // Units get WM_DESTROY too, but only the main window's may end the message loop.
        if (h == g_main) ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(h, msg, wp, lp);
    }
}

HFONT FontOf(const TwinUnit& u)
{
    if (!u.face) {
        if (!g_sharedFont) {
            LOGFONTW lf{};
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
            // A negative height asks for the character height without internal leading; a positive
            // one would mean the cell height and give smaller text.
            lf.lfHeight = -12;
            lf.lfWidth = 0;
            g_sharedFont = ::CreateFontIndirectW(&lf);
        }
        return g_sharedFont;
    }
    LOGFONTW lf{};
    lf.lfHeight = -u.fontHeight;
    lf.lfWeight = u.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    // Copies one character less than the array holds; the zeroed structure supplies the
    // terminator.
    wcsncpy(lf.lfFaceName, u.face, LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&lf);
}

// Returns false only when a window could not be created, which makes wWinMain give up.
bool CreateUnit(std::size_t i, HINSTANCE instance)
{
    const TwinUnit& u = kUnits[i];
    Live& l = g_live[i];
    l.back = u.backColour;
    l.text = u.caption;
    // The timer belongs to the main window and has no callback, so its WM_TIMER passes through
    // Proc to the default handling.
    if (u.kind == kTimer) {
        ::SetTimer(g_main, static_cast<UINT_PTR>(u.id), static_cast<UINT>(u.interval), nullptr);
        return true;
    }
    if (u.kind == kBalloon) return true;
    const HWND parent = u.parent >= 0 ? g_live[u.parent].hwnd : g_main;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS, ex = 0;
    if (u.visible) style |= WS_VISIBLE;
    if (!u.enabled) style |= WS_DISABLED;
    if (u.tabStop) style |= WS_TABSTOP;
    // For a child window the menu argument carries the control id, by which startup_probe finds
    // the edit box it reads.
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(u.id));
    if (u.kind == kEditBox) {
        style |= ES_AUTOHSCROLL | (u.align == 1 ? ES_CENTER : u.align == 2 ? ES_RIGHT : ES_LEFT);
        l.hwnd = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", u.caption, style, u.left, u.top, u.width, u.height,
                                   parent, id, instance, nullptr);
        if (!l.hwnd) return false;
        l.font = FontOf(u);
        ::SendMessageW(l.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(l.font), FALSE);
        return true;
    }
    if (u.kind == kGroupBox) {
        // Keeps the group box's own fill from painting over the units inside it.
        style |= WS_CLIPCHILDREN;
        ex |= WS_EX_CONTROLPARENT;
    }
    // The window text stays empty because Paint takes the caption from the table.
    l.hwnd = ::CreateWindowExW(ex, L"TintoraTwinUnit", L"", style, u.left, u.top, u.width, u.height, parent, id,
                               instance, nullptr);
    l.font = FontOf(u);
    return l.hwnd != nullptr;
}

// Callers use the result directly as an index into g_live, so they may ask only for ids present in
// kUnits.
int Find(int id)
{
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (kUnits[i].id == id) return static_cast<int>(i);
    return -1;
}

// What the program's first refresh writes, before the window shows.
void FillForms()
{
    wchar_t text[16];
    auto write = [&](int id, const wchar_t* t) { ::SetWindowTextW(g_live[Find(id)].hwnd, t); };
    wsprintfW(text, L"%d", static_cast<int>(kStartColour));
    write(0x01F4, text);
    wsprintfW(text, L"%d", kRed);
    write(0x01F9, text);
    wsprintfW(text, L"%d", kGreen);
    write(0x01FA, text);
    wsprintfW(text, L"%d", kBlue);
    write(0x01FB, text);
    // Component order, giving "#B0E11E"; the next one prints the value itself and gives "#1EE1B0".
    wsprintfW(text, L"#%02X%02X%02X", kRed, kGreen, kBlue);
    write(0x01F2, text);
    wsprintfW(text, L"#%06X", static_cast<unsigned>(kStartColour));
    write(0x01EF, text);
    g_live[Find(0x01DE)].back = kStartColour;
    g_live[Find(0x01FF)].position = kRed;
    g_live[Find(0x0200)].position = kGreen;
    g_live[Find(0x0201)].position = kBlue;
    // Each of these three shows one component alone, moved to its place in a COLORREF: 0x0000B0,
    // 0x00E100 and 0x1E0000.
    g_live[Find(0x020A)].back = kRed;
    g_live[Find(0x020B)].back = kGreen << 8;
    g_live[Find(0x020C)].back = kBlue << 16;
}

// The window's shape: the background picture less its pure white pixels.
void Shape()
{
    const TwinPicture& p = kPictures[kBackPicture];
    std::vector<RECT> rects;
    for (int y = 0; y < p.height; ++y) {
        const std::uint32_t* row = p.pixels + y * p.width;
        // The inner loops advance x: one skips white, the next runs to the following white pixel.
        // In a five-pixel row with only pixels 2 and 3 coloured, the result is the single
        // rectangle from 2 to 4, one pixel high.
        for (int x = 0; x < p.width;) {
            while (x < p.width && (row[x] & 0xFFFFFF) == 0xFFFFFF) ++x;
            const int start = x;
            while (x < p.width && (row[x] & 0xFFFFFF) != 0xFFFFFF) ++x;
            if (x > start) rects.push_back(RECT{start, y, x, y + 1});
        }
    }
    // ExtCreateRegion wants the header and the rectangles in one continuous block.
    std::vector<BYTE> buf(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* rd = reinterpret_cast<RGNDATA*>(buf.data());
    rd->rdh.dwSize = sizeof(RGNDATAHEADER);
    rd->rdh.iType = RDH_RECTANGLES;
    rd->rdh.nCount = static_cast<DWORD>(rects.size());
    rd->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    rd->rdh.rcBound = RECT{0, 0, p.width, p.height};
    std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(rd->Buffer));
    // Once SetWindowRgn succeeds the system owns the region, so it must not be deleted here.
    if (const HRGN rgn = ::ExtCreateRegion(nullptr, static_cast<DWORD>(buf.size()), rd)) ::SetWindowRgn(g_main, rgn, TRUE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = L"TintoraTwin";
    if (!::RegisterClassExW(&wc)) return 1;
    wc.hIcon = nullptr;
    wc.style = CS_DBLCLKS | CS_CLASSDC;  // as the program's units
    wc.lpszClassName = L"TintoraTwinUnit";
    if (!::RegisterClassExW(&wc)) return 1;

    const int x = (::GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
    // Created without WS_VISIBLE, so the units, shape and texts are all in place before ShowWindow
    // and nothing unfinished appears.
    g_main = ::CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, L"TintoraTwin", L"TintoraV1.3",
                               WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y, kWindowWidth,
                               kWindowHeight, nullptr, nullptr, instance, nullptr);
    if (!g_main) return 1;
    // Units on the window first, then those inside the group box, each in
    // layout order: the same stacking as the program's.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < std::size(kUnits); ++i)
            if ((kUnits[i].parent >= 0) == (pass == 1) && !CreateUnit(i, instance)) return 1;
    Shape();
    ::SetFocus(g_live[Find(0x01DE)].hwnd);
    FillForms();
    ::ShowWindow(g_main, SW_SHOW);
    ::UpdateWindow(g_main);

    MSG msg{};
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop on both.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
