// Draw panels: the colour a panel reports is the one it shows (plain colour,
// a BMP or a GIF, tiled), a panel inside a panel takes its own events and
// pointer; the screen capture and the message-pumping wait.
#include "support.h"

#include "runtime/bmp.h"

#include <gtest/gtest.h>

namespace {

// Starts a small window with one draw panel inside another and checks what the panels report,
// paint and hand to their handlers. The fixture builds the window afresh for each test, with
// kHandlers tying the template's event names to functions that note their calls in g_calls. Colour
// tests hold PanelPixelColour against the pixels Painted collects, or look at a screen capture;
// input tests post mouse messages, have them dispatched, and compare g_calls in order.
constexpr WindowId PanelWindow = 0x7E5A0001;
constexpr UnitRef PanelItem{PanelWindow, 0x7E5A0000};
constexpr UnitRef OuterPanel{PanelWindow, 0x7E5A0010};
constexpr UnitRef InnerPanel{PanelWindow, 0x7E5A0011};

// The inner panel names the outer one as its parent, so its left 30 and top 20 count from the
// outer panel's corner. It has a border but no cursor, the outer one a cursor but no border; the
// tests rest on both differences.
const std::string kPanelJson = R"({
 "name": "Panels", "id": "0x7E5A0001", "item": "0x7E5A0000", "left": 40, "top": 40, "width": 120, "height": 90,
 "caption": "TintoraPanels",
 "units": [
  {"name": "外", "id": "0x7E5A0010", "type": "DrawPanel", "left": 10, "top": 10, "width": 60, "height": 45,
   "backColour": "0x123456", "cursor": "rainbow_arrow.cur",
   "events": {"LeftButtonUp": "OnOuterUp", "MouseMove": "OnOuterMove"}},
  {"name": "内", "id": "0x7E5A0011", "type": "DrawPanel", "parent": "外", "left": 30, "top": 20, "width": 20,
   "height": 15, "border": 3, "backColour": "0xFFFFFF", "events": {"LeftButtonUp": "OnInnerUp"}}
 ]
})";

std::vector<std::string> g_calls;
void OnOuterUp(MouseArgs a) { g_calls.push_back("outer up " + std::to_string(a.x) + "," + std::to_string(a.y)); }
void OnOuterMove(MouseArgs) { g_calls.push_back("outer move"); }
void OnInnerUp(MouseArgs a) { g_calls.push_back("inner up " + std::to_string(a.x) + "," + std::to_string(a.y)); }

const HandlerBinding kHandlers[] = {
    {"OnOuterUp", OnOuterUp}, {"OnOuterMove", OnOuterMove}, {"OnInnerUp", OnInnerUp}};

// A BMP file whose pixel (x, y) from the top-left is red 10x, green 20y, blue 99.
Bytes TestBmp(std::int32_t w, std::int32_t h)
{
    const auto headers = Bmp24Headers(w, h);
    Bytes f(headers.begin(), headers.end());
    // A row of 7 pixels holds 21 bytes of colour, but BMP rows run to a multiple of four bytes, so
    // the next row starts 24 bytes on.
    const std::size_t stride = Bmp24RowStride(w);
    f.resize(kBmpHeadersSize + stride * h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // BMP rows are stored bottom first: with h = 5, the top row y = 0 goes to stored row
            // 4. The bytes of a pixel run blue, green, red.
            std::byte* p = f.data() + kBmpHeadersSize + (h - 1 - y) * stride + x * 3;
            p[0] = std::byte{99};
            p[1] = static_cast<std::byte>(20 * y);
            p[2] = static_cast<std::byte>(10 * x);
        }
    return f;
}

// What the panel paints, through WM_PRINTCLIENT, as 0x00BBGGRR per client pixel.
std::vector<std::int32_t> Painted(HWND h, int& w, int& ht)
{
    RECT rc{};
    ::GetClientRect(h, &rc);
    w = rc.right;
    ht = rc.bottom;
    BITMAPINFO bi{};
    // The negative height makes the bitmap top-down, so index y * w + x is the point (x, y) with
    // no flipping.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -ht, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP dib = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, dib);
    ::SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    // The flush has to come before the bits are read: GDI may batch its drawing, and memory read
    // directly would miss it.
    std::vector<std::int32_t> out(static_cast<std::size_t>(w) * ht);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t p = static_cast<const std::uint32_t*>(bits)[i];
        // A 32-bit pixel reads as 0x00RRGGBB, so red and blue change places: 0x563412 becomes
        // 0x123456.
        out[i] = static_cast<std::int32_t>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(dib);
    ::ReleaseDC(nullptr, screen);
    return out;
}

class DrawPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is global and outlives a test, so earlier calls would otherwise count here.
        g_calls.clear();
        StartWindow({&kPanelJson, 1}, kHandlers, PanelWindow);
        PumpMessagesForTests();
    }
    void TearDown() override { ResetRunTimeForTests(); }
};

}  // namespace

TEST_F(DrawPanel, ReportsTheColourItShowsAtEveryPoint)
{
    struct Case { const char* what; Bytes picture; std::int32_t back; };
    // An empty picture leaves the back colour on show. The panel's width of 60 is no multiple of
    // 7, so the last BMP tile in a row is cut off, and its points are compared too.
    const Case cases[] = {
        {"plain colour", {}, 0x123456},
        {"button face", {}, kButtonFaceColour},
        {"odd-width BMP, tiled", TestBmp(7, 5), 0x123456},
        {"GIF, tiled", EmbeddedPicture("pick_normal.gif"), 0x123456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUnitProperty(OuterPanel, Property::BackColour, c.back);
        WriteUnitProperty(OuterPanel, Property::BackPicture, c.picture);
        EXPECT_EQ(ReadBytes(OuterPanel, Property::BackPicture), c.picture);
        int w = 0, h = 0;
        const auto painted = Painted(Hwnd(OuterPanel), w, h);
        ASSERT_EQ(w, 60);
        int wrong = 0;
        // Only the first three differing points are printed, but wrong goes on counting, since
        // ++wrong runs whenever the colours differ.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (PanelPixelColour(OuterPanel, x, y) != painted[y * w + x] && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": read " << std::hex << PanelPixelColour(OuterPanel, x, y)
                                  << ", painted " << painted[y * w + x];
        EXPECT_EQ(wrong, 0);
    }
    // The BMP's own pixels, repeated from the top-left corner.
    WriteUnitProperty(OuterPanel, Property::BackPicture, TestBmp(7, 5));
    // Points wrap at the 7 x 5 tile: (13, 9) falls on (6, 4), whose red 60, green 80 and blue 99
    // give 0x63503C.
    for (const auto& [x, y, colour] : {std::tuple{0, 0, 0x630000}, {6, 4, 0x63503C}, {7, 5, 0x630000},
                                       {13, 9, 0x63503C}, {3, 2, 0x63281E}})
        EXPECT_EQ(PanelPixelColour(OuterPanel, x, y), colour) << x << "," << y;
    EXPECT_EQ(PanelPixelColour(OuterPanel, 0, 0), 0x630000);
    // No picture again: the colour.
    WriteUnitProperty(OuterPanel, Property::BackPicture, Bytes{});
    EXPECT_EQ(ReadBytes(OuterPanel, Property::BackPicture), Bytes{});
    EXPECT_EQ(PanelPixelColour(OuterPanel, 3, 3), 0x123456);
    EXPECT_EQ(PanelPixelColour(InnerPanel, 3, 3), 0xFFFFFF);
}

TEST_F(DrawPanel, APanelInsideAPanelLiesAboveItAndTakesItsOwnEventsAndPointer)
{
    const HWND outer = Hwnd(OuterPanel), inner = Hwnd(InnerPanel);
    EXPECT_EQ(::GetParent(inner), outer);
    EXPECT_EQ(::ChildWindowFromPoint(outer, POINT{35, 25}), inner);
    RECT r{};
    ::GetClientRect(inner, &r);
    EXPECT_EQ(std::make_pair(r.right, r.bottom), std::make_pair(18L, 13L)) << "a one-pixel static edge";

    PostInputAndPump(inner, WM_LBUTTONUP, 0, MAKELPARAM(4, 5));
    PostInputAndPump(outer, WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
    PostInputAndPump(outer, WM_RBUTTONUP, 0, MAKELPARAM(7, 8));  // not bound
    // The inner click leaves one entry: it does not go on to the outer panel, which has a handler
    // for the same event.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"inner up 4,5", "outer up 7,8"}));

    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    ::SendMessageW(outer, WM_SETCURSOR, reinterpret_cast<WPARAM>(outer), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR own = ::GetCursor();
    EXPECT_NE(own, nullptr);
    EXPECT_NE(own, arrow);
    ::SendMessageW(inner, WM_SETCURSOR, reinterpret_cast<WPARAM>(inner), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // DefWindowProc offers WM_SETCURSOR to the parent first, so an inner panel that merely passed
    // the message on would show the outer panel's pointer.
    EXPECT_EQ(::GetCursor(), arrow);
}

TEST_F(DrawPanel, PlaceAndSizeWritesMoveThePanel)
{
    WriteUnitProperty(OuterPanel, Property::Left, 0);
    WriteUnitProperty(OuterPanel, Property::Top, -5);
    WriteUnitProperty(OuterPanel, Property::Width, 100);
    WriteUnitProperty(OuterPanel, Property::Height, 70);
    RECT r{};
    ::GetWindowRect(Hwnd(OuterPanel), &r);
    ::MapWindowPoints(nullptr, Hwnd(PanelItem), reinterpret_cast<POINT*>(&r), 2);
    // Bottom is top plus height: -5 + 70 = 65.
    EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}), (std::array{0L, -5L, 100L, 65L}));
}

TEST_F(DrawPanel, WaitDispatchesWhatArrivesUntilTheTimeHasPassed)
{
    const HWND inner = Hwnd(InnerPanel);
    for (const int n : {0, -3}) {
        ::PostMessageW(inner, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        WaitMilliseconds(n);
        EXPECT_TRUE(g_calls.empty()) << n << " returns at once";
        // The message is still in the queue; it is dispatched and its entry dropped here, or it
        // would turn up in the next round.
        PumpMessagesForTests();
        g_calls.clear();
    }
    ::PostMessageW(inner, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    const ULONGLONG start = ::GetTickCount64();
    WaitMilliseconds(30);
    EXPECT_GT(::GetTickCount64() - start, 30u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"inner up 1,1"}));
    // Repaints are among what it dispatches.
    ::InvalidateRect(inner, nullptr, FALSE);
    WaitMilliseconds(5);
    // No update region left means the repaint was handled within the wait, with no pump of the
    // test's own.
    EXPECT_FALSE(::GetUpdateRect(inner, nullptr, FALSE));
}

TEST_F(DrawPanel, CaptureIsTheWholeScreenAsABmpFileImage)
{
    EXPECT_EQ(ScreenWidth(), ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(ScreenHeight(), ::GetSystemMetrics(SM_CYSCREEN));
    ::SetForegroundWindow(Hwnd(PanelItem));
    ::UpdateWindow(Hwnd(PanelItem));
    ::RedrawWindow(Hwnd(PanelItem), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // The capture reads the screen and not the window, so the window has to be in front and
    // painted by now.
    const Bytes shot = CaptureScreen(2);
    const auto bmp = CanonicalBmp24(shot);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, ScreenWidth());
    EXPECT_EQ(bmp->height, ScreenHeight());
    // The outer panel (0x123456) and the white inner one, at their screen points.
    POINT outer{3, 3}, inner{5, 5};
    ::ClientToScreen(Hwnd(OuterPanel), &outer);
    ::ClientToScreen(Hwnd(InnerPanel), &inner);
    // Screen points serve directly as bitmap points, as the primary display starts at (0, 0). The
    // point (3, 3) lies clear of the inner panel, which starts at (30, 20).
    EXPECT_EQ(Bmp24PixelColour(bmp->rows, bmp->stride, bmp->height, outer.x, outer.y), 0x123456);
    EXPECT_EQ(Bmp24PixelColour(bmp->rows, bmp->stride, bmp->height, inner.x, inner.y), 0xFFFFFF);
    EXPECT_TRUE(CaptureScreen(1).empty()) << "only the in-memory mode";
}
