// The main window's shell (close, minimise, the help picture) and the About
// window it opens modally, with the program's own templates and handlers.
#include "support.h"

#include "mainwindow/about_window_units.h"
#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "runtime/web_address.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Plays mouse and key input on the main window and the About window through window messages, then
// checks handles, places, regions and unit values. WindowShell starts the main window with the
// real handlers and hands over the About template for later use. The click that opens the About
// window returns only after that window has gone, so AboutWindowTest sets thread timers
// beforehand; they run code inside the modal loop and leave their findings in AboutSeen. The last
// test needs no window and checks the links in the parsed template.
std::string TemplateResource(const wchar_t* name)
{
    const Bytes b = ResourceBytes(name);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Adds up the rectangles of the window's region, which do not overlap, so the result is a pixel
// count. It stays at -1 when the window has no region or its data cannot be read.
long RegionArea(HWND h)
{
    const HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    long area = -1;
    if (::GetWindowRgn(h, rgn) != ERROR) {
        const DWORD size = ::GetRegionData(rgn, 0, nullptr);
        std::vector<std::byte> buf(size);
        auto* data = reinterpret_cast<RGNDATA*>(buf.data());
        if (::GetRegionData(rgn, size, data)) {
            area = 0;
            const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
            for (DWORD i = 0; i < data->rdh.nCount; ++i) area += (r[i].right - r[i].left) * (r[i].bottom - r[i].top);
        }
    }
    ::DeleteObject(rgn);
    return area;
}

// Also false for a window without any region, so a false result alone does not prove that a pixel
// was cut. The tests pair it with the area or with a point that must be inside.
bool InRegion(HWND h, int x, int y)
{
    const HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    const bool in = ::GetWindowRgn(h, rgn) != ERROR && ::PtInRegion(rgn, x, y);
    ::DeleteObject(rgn);
    return in;
}

RECT WindowRect(HWND h)
{
    RECT r{};
    ::GetWindowRect(h, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A press and release of the left button over a unit, as the mouse gives them.
void ClickOn(UnitRef unit, int x = 5, int y = 5)
{
    const HWND h = Hwnd(unit);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A release without a press before it. The labels and the help picture react to this alone,
// whereas a picture button needs the press too and is driven by ClickOn.
void ReleaseOn(UnitRef unit, int x, int y) { ::SendMessageW(Hwnd(unit), WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

// The top-most child of the main window at a point of its client area.
HWND ChildAt(int x, int y)
{
    // Takes client coordinates. Where no child lies at the point, the result is the main window
    // itself; outside its client area it is nullptr.
    return ::ChildWindowFromPointEx(UnitHandle(MainWindowItem), POINT{x, y}, CWP_SKIPINVISIBLE);
}

class WindowShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string jsons[] = {MainWindowTemplateJson(), TemplateResource(L"TEMPLATE_ABOUT_WINDOW")};
        StartWindow(jsons, MainWindowHandlers(), MainWindow);
        // Handles what the start left in the queue, so that a test begins with a settled window.
        PumpMessagesForTests();
        main_ = UnitHandle(MainWindowItem);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override { ResetRunTimeForTests(); }

    // Runs RunMessageLoop with a guard that ends a loop that would never end.
    static int LoopWithGuard()
    {
        // The timer belongs to no window and fires only because the loop dispatches its message.
        // The exit code 99 differs from the expected 0, so a loop that had to be stopped after 20
        // seconds shows up as a failure.
        const UINT_PTR guard =
            ::SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(99); });
        const int code = RunMessageLoop();
        ::KillTimer(nullptr, guard);
        return code;
    }

    HWND main_ = nullptr;
};

TEST_F(WindowShell, TheCloseButtonPostsACloseRequestAndTheLoopEndsWithZero)
{
    ClickOn(图形按钮_关闭);
    EXPECT_NE(WindowHandle(MainWindow), nullptr) << "the request is posted, not handled inside the click";
    EXPECT_TRUE(::IsWindowVisible(main_));
    ClickOn(图形按钮_关闭);  // a second click before the first request is handled
    // Two requests may be waiting now, and the second must not disturb the end of the loop once
    // the first has removed the window.
    EXPECT_EQ(LoopWithGuard(), 0);
    EXPECT_EQ(WindowHandle(MainWindow), nullptr);
    EXPECT_FALSE(::IsWindow(main_));
}

TEST_F(WindowShell, MinimiseAndRestoreKeepPlaceShapeAndValues)
{
    ::SetWindowPos(main_, nullptr, 123, 87, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    WriteUnitProperty(编辑框_16R, Property::Content, G(u8"#123456"));
    const Forms before = ReadForms();
    // The text is red first: red 0x12, green 0x34, blue 0x56. Red is the low byte of a colour
    // value, which gives 0x563412. The real handlers run here, so one write has to bring all forms
    // to this colour.
    ASSERT_EQ(before, FormsOf(0x563412));
    // Taken after the move to (123, 87), so a window that came back at its first place instead of
    // the last one would be noticed.
    const RECT place = WindowRect(main_);

    ClickOn(图形按钮_小化);
    EXPECT_TRUE(::IsIconic(main_));
    EXPECT_TRUE(::IsWindow(main_));

    // What the task-bar button asks of a minimised window.
    ::SendMessageW(main_, WM_SYSCOMMAND, SC_RESTORE, 0);
    // Under Wine the window manager maps the window again first and gives it
    // back its place a moment later.
    const ULONGLONG deadline = ::GetTickCount64() + 5000;
    // Pumps at least once and then until the window is restored at its old place. The five seconds
    // only bound the wait; the checks below decide the result.
    do PumpFor(20);
    while ((::IsIconic(main_) || !SameRect(WindowRect(main_), place)) && ::GetTickCount64() < deadline);
    EXPECT_FALSE(::IsIconic(main_));
    EXPECT_TRUE(::IsWindowVisible(main_));
    EXPECT_TRUE(SameRect(WindowRect(main_), place));
    EXPECT_EQ(RegionArea(main_), 329 * 273 - 4);
    EXPECT_FALSE(InRegion(main_, 0, 0));
    EXPECT_FALSE(InRegion(main_, 328, 272));
    EXPECT_EQ(ReadForms(), before);
}

TEST_F(WindowShell, TheHelpPictureIsShownAndParkedByItsPlaceAlone)
{
    const HWND help = Hwnd(图片框_说明);
    // Read while the help picture is parked, so this is the unit that must reappear at the point
    // each time the picture is parked again.
    const HWND groupBox = ChildAt(100, 100);
    ASSERT_NE(groupBox, help);
    // At -500 with a width of 320 the picture ends at -180, wholly left of the client area.
    EXPECT_EQ(ReadInteger(图片框_说明, Property::Left), -500);

    struct Step {
        const char* what;
        UnitRef on;
        int x, y;
        std::int32_t left;
    };
    // The steps run in order on one window and each starts from the state the previous one left.
    // The second repeats a release on the label while the picture is shown, which proves that the
    // label only shows it and does not toggle.
    const Step steps[] = {
        {"a release on 颜色记录？ shows it", 标签3, 30, 9, 4},
        {"its uncovered column leaves it shown", 标签3, 72, 9, 4},
        {"a release on the picture parks it", 图片框_说明, 160, 120, -500},
        {"and shows it again", 标签3, 10, 9, 4},
        {"a release anywhere on the picture parks it", 图片框_说明, 319, 239, -500},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ReleaseOn(s.on, s.x, s.y);
        PumpMessagesForTests();
        EXPECT_EQ(ReadInteger(图片框_说明, Property::Left), s.left);
        EXPECT_EQ(ReadInteger(图片框_说明, Property::Top), 29);
        EXPECT_EQ(ReadInteger(图片框_说明, Property::Width), 320);
        EXPECT_EQ(ReadInteger(图片框_说明, Property::Height), 240);
        // Checked in every step, including the parked ones: the picture is moved out of sight and
        // never hidden.
        EXPECT_TRUE(::IsWindowVisible(help));
        RECT r{};
        ::GetWindowRect(help, &r);
        // GetWindowRect gives screen coordinates; converting them to the main window's client area
        // makes them comparable with the Left and Top properties.
        POINT at{r.left, r.top};
        ::ScreenToClient(main_, &at);
        EXPECT_EQ(at.x, s.left);
        EXPECT_EQ(at.y, 29);
        // Shown, it lies over the group box, the preview and the swatches;
        // the status link and the title strip stay above it.
        const bool shown = s.left == 4;
        EXPECT_EQ(ChildAt(100, 100), shown ? help : groupBox);
        EXPECT_EQ(ChildAt(286, 80) == help, shown);
        EXPECT_EQ(ChildAt(20, 260), Hwnd(超级链接框4));
        EXPECT_NE(ChildAt(300, 10), help);
        // 颜色记录？ keeps its right-most column.
        EXPECT_EQ(ChildAt(324, 126), Hwnd(标签3));
        // Shown at 4 with a width of 320, the picture covers columns 4 to 323, so 323 is its last
        // column and 324 the first one left to the label.
        EXPECT_EQ(ChildAt(323, 126) == help, shown);
    }
    EXPECT_EQ(ReadForms(), FormsOf(kStartColour));
}

// ---- the About window --------------------------------------------------------

// What a step inside the About window's modal loop does; run by a thread
// timer, which that loop dispatches.
std::function<void()> g_insideAbout;

// The defaults of the checked fields are values the tests would reject, such as mainEnabled being
// true and region 0. A field that the step never filled in therefore causes a failure.
struct AboutSeen {
    bool open = false;
    HWND about = nullptr;
    bool mainEnabled = true;
    bool visible = false;
    RECT rect{};
    HWND owner = nullptr;
    bool ownerVisible = true;
    bool appWindow = true;
    long region = 0;
    bool cornersOut = false;
    bool stillOpenAfterRequest = false;
    int timerTicks = 0;
};

class AboutWindowTest : public WindowShell {
protected:
    // Clicks "关于" and, inside the window's modal loop, looks at it and then
    // does `close`; returns once the click (and so LoadWindow) has returned.
    AboutSeen OpenAndThen(std::function<void(AboutSeen&)> close)
    {
        // Points at the local result, which stays alive because the step runs while this function
        // is still inside the click below.
        static AboutSeen* seen = nullptr;
        AboutSeen result;
        seen = &result;
        g_insideAbout = [close, this] {
            AboutSeen& s = *seen;
            s.about = UnitHandle(AboutWindowItem);
            s.open = s.about != nullptr;
            // Leaves without calling close when there is no window; open stays false and the
            // caller's assertion reports it.
            if (!s.open) return;
            s.mainEnabled = ::IsWindowEnabled(main_) != FALSE;
            s.visible = ::IsWindowVisible(s.about) != FALSE;
            s.rect = WindowRect(s.about);
            s.owner = ::GetWindow(s.about, GW_OWNER);
            s.ownerVisible = s.owner && ::IsWindowVisible(s.owner);
            s.appWindow = (::GetWindowLongPtrW(s.about, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
            s.region = RegionArea(s.about);
            // The window is 275 by 211, so its last pixel is (274, 210). The two points that must
            // be inside rule out that the corners only look cut because there is no region.
            s.cornersOut = !InRegion(s.about, 0, 0) && !InRegion(s.about, 274, 0) && !InRegion(s.about, 0, 210) &&
                           !InRegion(s.about, 274, 210) && InRegion(s.about, 1, 0) && InRegion(s.about, 137, 105);
            close(s);
            // Looked at straight after close: the request is only posted, so the window must still
            // exist here.
            s.stillOpenAfterRequest = ::IsWindow(s.about) != FALSE;
        };
        ticks_ = 0;
        // Only the modal loop dispatches anything between here and its end, so
        // every tick counted was handled inside it.
        const UINT_PTR ticker = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks_; });
        // Fires once: the timer is removed before the step runs. The 150 ms give the window time
        // to open and the ticker time to count.
        const UINT_PTR step = ::SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            // Emptying the global before the call makes sure the step cannot run a second time.
            if (auto f = std::exchange(g_insideAbout, nullptr)) f();
        });
        // Ends a window that no step closed, so that a failure cannot hang the run.
        const UINT_PTR guard = ::SetTimer(nullptr, 0, 15000, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            DestroyWindowOrUnit(AboutWindowItem);
        });
        // Opens the About window and blocks until its modal loop has ended, so the timers above
        // have to be set before this line.
        ReleaseOn(透明标签2, 10, 9);
        ::KillTimer(nullptr, ticker);
        ::KillTimer(nullptr, step);
        ::KillTimer(nullptr, guard);
        // If the step never ran, it would otherwise stay behind with a pointer to a result that is
        // about to go out of scope.
        g_insideAbout = nullptr;
        result.timerTicks = ticks_;
        return result;
    }

    static inline int ticks_ = 0;
};

TEST_F(AboutWindowTest, EachWayOfClosingEndsTheModalLoopAndEnablesTheMainWindow)
{
    struct Way {
        const char* what;
        std::function<void(AboutSeen&)> close;
    };
    // Each function only asks for the close. Esc is posted rather than sent, so it passes through
    // the modal loop like a real key press.
    const Way ways[] = {
        {"the OK button", [](AboutSeen&) { ClickOn(about::图形按钮2); }},
        {"the close button", [](AboutSeen&) { ClickOn(about::图形按钮1); }},
        {"Esc", [](AboutSeen& s) { ::PostMessageW(s.about, WM_KEYDOWN, VK_ESCAPE, 1); }},
    };
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const AboutSeen s = OpenAndThen(way.close);
        // Fatal, because without an open window the other fields hold nothing but their defaults.
        ASSERT_TRUE(s.open);
        EXPECT_TRUE(s.visible);
        EXPECT_FALSE(s.mainEnabled) << "the main window is disabled while the About window is open";
        EXPECT_EQ(s.rect.left, (screenW - 275) / 2);
        EXPECT_EQ(s.rect.top, (screenH - 211) / 2);
        EXPECT_EQ(s.rect.right - s.rect.left, 275);
        EXPECT_EQ(s.rect.bottom - s.rect.top, 211);
        EXPECT_EQ(s.region, 275 * 211 - 4);
        EXPECT_TRUE(s.cornersOut);
        // No task-bar button of its own: owned by the run time's hidden window.
        EXPECT_NE(s.owner, nullptr);
        EXPECT_NE(s.owner, main_);
        EXPECT_FALSE(s.ownerVisible);
        EXPECT_FALSE(s.appWindow);
        EXPECT_TRUE(s.stillOpenAfterRequest) << "the close request is posted";
        EXPECT_GT(s.timerTicks, 0) << "timers tick inside the modal loop";

        EXPECT_FALSE(::IsWindow(s.about)) << "the click returned only once the window was gone";
        EXPECT_EQ(UnitHandle(AboutWindowItem), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(main_));
        // The same handle as before, so the main window was kept and not built again.
        EXPECT_EQ(WindowHandle(MainWindow), main_);
        EXPECT_EQ(ReadForms(), FormsOf(kStartColour));
    }
}

TEST_F(AboutWindowTest, EachOpeningIsBuiltAfreshFromItsTemplate)
{
    // The first opening changes a caption and closes; the second reads the caption before closing.
    // Only a window built again from its template shows the original text.
    OpenAndThen([](AboutSeen&) {
        WriteUnitProperty(about::超级链接框1, Property::Caption, G(u8"changed"));
        ClickOn(about::图形按钮2);
    });
    std::string caption;
    OpenAndThen([&caption](AboutSeen&) {
        caption = ReadText(about::超级链接框1, Property::Caption);
        ClickOn(about::图形按钮2);
    });
    EXPECT_EQ(Readable(caption), "QQ：" TINTORA_MESSENGER_NUMBER);
}

TEST(AboutLinks, TargetsAreFormedFromTheBuildSettings)
{
    // Parses the template directly, so the checks cover its data and open no address. The expected
    // targets join the build settings at compile time, so template and test must be built with the
    // same ones.
    const WindowTemplate w = ParseWindowTemplate(TemplateResource(L"TEMPLATE_ABOUT_WINDOW"));
    struct Link {
        UnitRef unit;
        const char8_t* caption;
        std::string target;
    };
    const Link links[] = {
        {about::超级链接框4, u8"官方网站", TINTORA_MAKER_SITE},
        {about::超级链接框3, u8"更多精品软件", TINTORA_PORTAL_PAGE},
        {about::超级链接框2, u8"给我留言", TINTORA_BLOG_SITE "/profile/misc/#m=1"},
        {about::超级链接框1, u8"QQ：" TINTORA_MESSENGER_NUMBER,
         TINTORA_MESSENGER_SITE "/msgrd?v=3&uin=" TINTORA_MESSENGER_NUMBER "&site=qq&menu=yes"},
    };
    for (const Link& l : links) {
        const UnitTemplate* u = w.FindUnit(l.unit.unit);
        // Has to come before the trace below, which already reads the unit's name through the
        // pointer.
        ASSERT_NE(u, nullptr);
        SCOPED_TRACE(Readable(u->name));
        EXPECT_EQ(u->type, UnitType::HyperLinker);
        EXPECT_EQ(u->caption, G(l.caption));
        EXPECT_EQ(u->linkTarget, l.target);
        EXPECT_TRUE(IsOpenableWebAddress(u->linkTarget));
    }
}

}  // namespace
