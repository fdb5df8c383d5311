// MainWindow as the program loads it: its template from the resources, the
// program's own handler table, and what OnMainCreated leaves behind.
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

#include <gtest/gtest.h>

namespace {

// The window is not started in a SetUp, because the tests choose between the plain handlers and
// the recording ones. TearDown resets the run time so that no window is left for the next test.
class MainWindowStart : public ::testing::Test {
protected:
    void TearDown() override { ResetRunTimeForTests(); }
    void Start(std::span<const HandlerBinding> handlers)
    {
        const std::string json = MainWindowTemplateJson();
        StartWindow({&json, 1}, handlers, MainWindow);
    }
};

TEST_F(MainWindowStart, EveryFormShowsTheStartColour)
{
    Start(MainWindowHandlers());
    // Written out by hand instead of through FormsOf, so the two check each other. 30 * 65536 +
    // 225 * 256 + 176 = 2023856; the first hex text is in red, green, blue order, the second is
    // the value itself.
    const Forms start{0x1EE1B0, "2023856", "176", "225", "30", 176, 225, 30, "#B0E11E", "#1EE1B0",
                      176,      225 * 256, 30 * 65536};
    EXPECT_EQ(ReadForms(), start);
    EXPECT_EQ(UpdatingFlag, 0);
    EXPECT_FALSE(Balloon(气球提示框1).visible);
    PumpMessagesForTests();
    // Read again after pumping, since a message still queued from the start could change a form
    // later.
    EXPECT_EQ(ReadForms(), start);
}

TEST_F(MainWindowStart, TheFocusIsOnThePreview)
{
    Start(MainWindowHandlers());
    EXPECT_EQ(::GetFocus(), Hwnd(标签_预览));
    PumpMessagesForTests();
    EXPECT_EQ(::GetFocus(), Hwnd(标签_预览));
}

TEST_F(MainWindowStart, TypingBeforeTheFocusMovesChangesNoBox)
{
    Start(MainWindowHandlers());
    for (const UINT vk : {UINT{'5'}, UINT{VK_SUBTRACT}, UINT{VK_BACK}}) {
        // The scan code belongs in bits 16 to 23 of the key message, above the repeat count of 1.
        // Each of these keys could alter a number box if one had the focus.
        const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
        PostInputAndPump(::GetFocus(), WM_KEYDOWN, vk, 1 | (scan << 16));
    }
    EXPECT_EQ(ReadForms(), FormsOf(0x1EE1B0));
}

// Esc in any box closes the window; with no window left the message loop
// ends with 0.
TEST_F(MainWindowStart, EscapeInABoxEndsTheMessageLoopWithZero)
{
    Start(MainWindowHandlers());
    ::SetFocus(Hwnd(编辑框_16R));
    ::PostMessageW(Hwnd(编辑框_16R), WM_KEYDOWN, VK_ESCAPE, 1);
    // A loop that never ends fails here instead of hanging the run.
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(99); });
    // The guard quits with 99 after 20 seconds, so a loop that hangs shows up as a wrong result
    // here.
    EXPECT_EQ(RunMessageLoop(), 0);
    ::KillTimer(nullptr, guard);
    EXPECT_EQ(WindowHandle(MainWindow), nullptr);
}

TEST_F(MainWindowStart, TheWindowIsCentredAtItsSize)
{
    Start(MainWindowHandlers());
    EXPECT_EQ(ReadInteger(MainWindowItem, Property::Width), 329);
    EXPECT_EQ(ReadInteger(MainWindowItem, Property::Height), 273);
    EXPECT_EQ(ReadInteger(MainWindowItem, Property::Left), (::GetSystemMetrics(SM_CXSCREEN) - 329) / 2);
    EXPECT_EQ(ReadInteger(MainWindowItem, Property::Top), (::GetSystemMetrics(SM_CYSCREEN) - 273) / 2);
    EXPECT_TRUE(::IsWindowVisible(UnitHandle(MainWindowItem)));
}

TEST_F(MainWindowStart, TheShapeLeavesOutTheFourCorners)
{
    Start(MainWindowHandlers());
    // GetWindowRgn copies into a region that must already exist, and it returns ERROR when the
    // window has none.
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(UnitHandle(MainWindowItem), rgn), ERROR);
    for (const POINT p : {POINT{0, 0}, POINT{328, 0}, POINT{0, 272}, POINT{328, 272}})
        EXPECT_FALSE(::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    // The window's last pixel is (328, 272). With (1, 0) and (0, 1) inside, the top left corner
    // loses a single pixel.
    for (const POINT p : {POINT{1, 0}, POINT{0, 1}, POINT{327, 272}, POINT{164, 136}})
        EXPECT_TRUE(::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    ::DeleteObject(rgn);
}

TEST_F(MainWindowStart, TheStartRefreshRunsInsideCreatedAndItsEventsNestWithTheFlagUp)
{
    const auto handlers = RecordingHandlers(MainWindowHandlers(), /*passThrough=*/true);
    Start(handlers);
    // OnMainCreated comes first because a recorder notes its call before passing it on; the rest
    // are raised while it still runs.
    EXPECT_EQ(RecordedNames(),
              (std::vector<std::string>{"OnMainCreated", "OnDecimalEdited", "OnRedEdited", "OnGreenEdited",
                                        "OnBlueEdited", "OnRedSliderMoved", "OnGreenSliderMoved",
                                        "OnBlueSliderMoved", "OnRgbHexEdited", "OnValueHexEdited"}));
    const auto& calls = RecordedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().updatingFlag, 0);
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].updatingFlag, 1) << calls[i].name;
}

}  // namespace
