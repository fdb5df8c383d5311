// Screen picking in-process, with the real handlers and both templates: the
// picker over the screen, the live colour, the three endings, the pictures of
// the pick button and the hidden icon, and the snapshot's life.
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "picker/picker.h"
#include "picker/picker_window_units.h"
#include "runtime/bmp.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string TemplateJson(const wchar_t* resource)
{
    const Bytes b = ResourceBytes(resource);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

POINT MainClientPoint(int x, int y)
{
    return {ReadInteger(MainWindowItem, Property::Left) + x, ReadInteger(MainWindowItem, Property::Top) + y};
}

// Steps run one per timer tick inside the picker's modal loop, once the
// picker is on screen; messages posted by one step are handled before the
// next. Should the steps leave the picker open, it is closed so that the
// test ends.
std::vector<std::function<void()>> g_steps;
bool g_leftOpen = false;

void CALLBACK StepTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    const HWND picker = WindowHandle(PickerWindow);
    if (!picker || !::IsWindowVisible(picker)) return;
    if (g_steps.empty()) {
        ::KillTimer(nullptr, id);
        g_leftOpen = true;
        DestroyWindowOrUnit(PickerWindowItem, true);
        return;
    }
    auto step = std::move(g_steps.front());
    g_steps.erase(g_steps.begin());
    step();
    if (g_steps.empty() && !WindowHandle(PickerWindow)) ::KillTimer(nullptr, id);
}

void Pick(void (*start)(), std::vector<std::function<void()>> steps)
{
    g_steps = std::move(steps);
    g_leftOpen = false;
    // The pointer rests where 画板2 will lie, so that the move the system
    // makes up when the picker appears under it reaches no handler.
    const POINT preview = MainClientPoint(255 + 31, 51 + 30);
    ::SetCursorPos(preview.x, preview.y);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, StepTimer);
    start();
    ::KillTimer(nullptr, timer);
    EXPECT_FALSE(g_leftOpen) << "the picker was still open after the last step";
    EXPECT_EQ(WindowHandle(PickerWindow), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(Hwnd(MainWindowItem)));
}


// The centre of the red channel swatch (10 x 10 at 204, 64 in the group box at 10, 36).
POINT RedSwatchOnScreen() { return MainClientPoint(10 + 204 + 5, 36 + 64 + 5); }

std::int32_t SnapshotPixel(POINT p)
{
    const auto bmp = CanonicalBmp24(ScreenSnapshot);
    EXPECT_TRUE(bmp);
    if (!bmp) return -1;
    return Bmp24PixelColour(bmp->rows, bmp->stride, bmp->height, p.x, p.y);
}

class Picking : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseSnapshot();
        const std::string jsons[] = {TemplateJson(L"TEMPLATE_MAIN_WINDOW"), TemplateJson(L"TEMPLATE_PICKER_WINDOW")};
        StartWindow(jsons, MainWindowHandlers(), MainWindow);
        ::SetForegroundWindow(Hwnd(MainWindowItem));
        PumpMessagesForTests();
        ASSERT_EQ(ReadForms(), FormsOf(kStartColour));
    }
    void TearDown() override
    {
        ReleaseSnapshot();
        ResetRunTimeForTests();
    }

    const Bytes normal = EmbeddedPicture("pick_normal.gif");
    const Bytes hover = EmbeddedPicture("pick_hover.gif");
    const Bytes empty = EmbeddedPicture("pick_empty.gif");
};

}  // namespace

TEST_F(Picking, TheThreePickButtonPicturesDifferAndTheButtonStartsWithTwoOfThem)
{
    EXPECT_NE(normal, hover);
    EXPECT_NE(normal, empty);
    EXPECT_NE(hover, empty);
    EXPECT_EQ(ReadBytes(图形按钮_取色, Property::HoverPicture), hover);
}

TEST_F(Picking, LeftReleaseTakesThePixelOfTheFrozenImage)
{
    const POINT swatch = RedSwatchOnScreen();
    Pick(StartPickFromButton, {
        [&] {
            // Laid out over the screen, the main window disabled, the colour panel on the preview.
            RECT r{};
            ::GetWindowRect(WindowHandle(PickerWindow), &r);
            EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
                      (std::array<LONG, 4>{0, 0, ScreenWidth(), ScreenHeight()}));
            ::GetWindowRect(Hwnd(画板1), &r);
            EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
                      (std::array<LONG, 4>{0, 0, ScreenWidth(), ScreenHeight()}));
            const POINT preview = MainClientPoint(255, 51);
            ::GetWindowRect(Hwnd(画板2), &r);
            EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
                      (std::array<LONG, 4>{preview.x, preview.y, preview.x + 62, preview.y + 60}));
            EXPECT_FALSE(::IsWindowEnabled(Hwnd(MainWindowItem)));
            EXPECT_NE(::GetWindow(WindowHandle(PickerWindow), GW_OWNER), nullptr);
            EXPECT_FALSE(::GetWindowLongPtrW(WindowHandle(PickerWindow), GWL_EXSTYLE) & WS_EX_APPWINDOW);
            EXPECT_EQ(ReadInteger(画板2, Property::BackColour), 0xFFFFFF);
            EXPECT_EQ(ReadBytes(图形按钮_取色, Property::HoverPicture), empty);
            EXPECT_EQ(ReadBytes(图片框_取色, Property::Picture), empty);
            // The panel shows the snapshot pixel for pixel.
            EXPECT_EQ(ReadBytes(画板1, Property::BackPicture), ScreenSnapshot);
            EXPECT_EQ(SnapshotPixel(swatch), 0x0000B0) << "the red swatch of the start colour";
            // What changes on the screen now is not seen.
            WriteUnitProperty(图片框_R色, Property::BackColour, 0x00FF00);
            ::PostMessageW(Hwnd(画板1), WM_MOUSEMOVE, 0, At(swatch.x, swatch.y));
        },
        [&] {
            EXPECT_EQ(ReadInteger(画板2, Property::BackColour), 0x0000B0);
            ::PostMessageW(Hwnd(画板1), WM_LBUTTONDOWN, MK_LBUTTON, At(0, 0));  // the press takes nothing
            ::PostMessageW(Hwnd(画板1), WM_LBUTTONUP, 0, At(swatch.x, swatch.y));
        },
    });
    Forms expected = FormsOf(0x0000B0);
    expected.swatchRed = 0x00FF00;  // written by the test; red stayed 176, so the swatch was not repainted
    EXPECT_EQ(ReadForms(), expected);
    EXPECT_EQ(ReadBytes(图形按钮_取色, Property::HoverPicture), hover);
    EXPECT_EQ(ReadBytes(图片框_取色, Property::Picture), empty);
}

TEST_F(Picking, RightReleaseEscAndReleasesOverTheColourPanelTakeNothing)
{
    struct Case { const char* what; void (*start)(); std::vector<std::function<void()>> steps; };
    const std::vector<Case> cases = {
        {"right release", StartPickFromButton,
         {[] { ::PostMessageW(Hwnd(画板1), WM_RBUTTONUP, 0, At(5, 5)); }}},
        {"Esc", StartPickFromButton,
         {[] { ::PostMessageW(Hwnd(画板1), WM_KEYDOWN, VK_ESCAPE, 0); }}},
        {"Esc after a start from the icon", StartPickFromIcon,
         {[this] {
              EXPECT_EQ(ReadBytes(图形按钮_取色, Property::HoverPicture), hover);
              EXPECT_EQ(ReadBytes(图片框_取色, Property::Picture), empty);
              ::PostMessageW(WindowHandle(PickerWindow), WM_KEYDOWN, VK_ESCAPE, 0);
          }}},
        {"releases and moves over 画板2, then a right release", StartPickFromButton,
         {[] {
              const HWND small = Hwnd(画板2);
              for (const UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP})
                  ::PostMessageW(small, m, 0, At(10, 10));
          },
          [] {
              EXPECT_NE(WindowHandle(PickerWindow), nullptr) << "still picking";
              EXPECT_EQ(ReadInteger(画板2, Property::BackColour), 0xFFFFFF);
              ::PostMessageW(Hwnd(画板1), WM_RBUTTONUP, 0, At(5, 5));
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pick(c.start, c.steps);
        EXPECT_EQ(ReadForms(), FormsOf(kStartColour));
        EXPECT_EQ(ReadBytes(图形按钮_取色, Property::HoverPicture), hover);
        EXPECT_FALSE(ScreenSnapshot.empty());
    }
}

TEST_F(Picking, EachPickReplacesTheSnapshotAndTheExitRoutineReleasesIt)
{
    EXPECT_TRUE(ScreenSnapshot.empty());
    auto right = [] { ::PostMessageW(Hwnd(画板1), WM_RBUTTONUP, 0, At(5, 5)); };
    Pick(StartPickFromButton, {right});
    const auto first = CanonicalBmp24(ScreenSnapshot);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::make_pair(first->width, first->height), std::make_pair(ScreenWidth(), ScreenHeight()));
    const POINT swatch = RedSwatchOnScreen();
    EXPECT_EQ(SnapshotPixel(swatch), 0x0000B0);

    // The second capture sees the screen as it is now.
    WriteUnitProperty(图片框_R色, Property::BackColour, 0x00FF00);
    PumpMessagesForTests();
    Pick(StartPickFromButton, {right});
    EXPECT_EQ(SnapshotPixel(swatch), 0x00FF00);

    ReleaseSnapshot();
    EXPECT_TRUE(ScreenSnapshot.empty());
    ReleaseSnapshot();  // nothing left to free
    EXPECT_TRUE(ScreenSnapshot.empty());
}

TEST_F(Picking, TheHiddenIconFollowsThePointerWithItsPictures)
{
    EXPECT_EQ(ReadBytes(图片框_取色, Property::Picture), EmbeddedPicture("pick_icon.gif"));
    const struct { HWND target; const Bytes& picture; } steps[] = {
        {Hwnd(MainWindowItem), normal}, {Hwnd(图片框_取色), hover},
        {Hwnd(图片框_取色), hover},     {Hwnd(MainWindowItem), normal},
    };
    for (const auto& s : steps) {
        PostInputAndPump(s.target, WM_MOUSEMOVE, 0, At(3, 3));
        EXPECT_EQ(ReadBytes(图片框_取色, Property::Picture), s.picture);
    }
}

TEST_F(Picking, TheButtonStartsAPickOnAClickAndOnAQuickSecondClick)
{
    // A press soon after the last one at the same place arrives as a double click.
    static UINT press = 0;
    for (const UINT p : {UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONDBLCLK}}) {
        SCOPED_TRACE(p);
        ReleaseSnapshot();
        press = p;
        Pick([] {
            ::PostMessageW(Hwnd(图形按钮_取色), press, MK_LBUTTON, At(5, 5));
            ::PostMessageW(Hwnd(图形按钮_取色), WM_LBUTTONUP, 0, At(5, 5));
            PumpMessagesForTests();
        }, {[] { ::PostMessageW(Hwnd(画板1), WM_RBUTTONUP, 0, At(5, 5)); }});
        EXPECT_FALSE(ScreenSnapshot.empty()) << "a pick ran";
    }
}

TEST_F(Picking, WithTheMainWindowPartlyOffTheScreenTheColourPanelIsClippedAndPickingWorks)
{
    WriteUnitProperty(MainWindowItem, Property::Left, -280);
    PumpMessagesForTests();
    Pick(StartPickFromButton, {
        [] {
            // Where the window stands now (a window manager may have had its say on the top).
            const std::int32_t left = ReadInteger(MainWindowItem, Property::Left);
            const std::int32_t top = ReadInteger(MainWindowItem, Property::Top);
            EXPECT_LT(left + 255, 0) << "画板2 lies partly off the screen";
            RECT r{};
            ::GetWindowRect(Hwnd(画板2), &r);
            EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
                      (std::array<LONG, 4>{left + 255, top + 51, left + 255 + 62, top + 51 + 60}));
            ::PostMessageW(Hwnd(画板1), WM_LBUTTONUP, 0, At(40, 5));
        },
    });
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), SnapshotPixel({40, 5}));
}
