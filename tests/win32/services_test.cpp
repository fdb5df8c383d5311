// The run time's window services: timers, picture buttons, closing windows
// (posted or at once), the main loop's end, and modal windows.
#include "support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Exercises the run time through a small window with a timer and a picture button, and through a
// second window that is opened modally. The fixture hands both templates to StartWindow but starts
// only the first; the second waits for LoadWindow. The handlers leave their results in globals,
// which are reset before each test. Ticks and posted close requests take effect only while
// messages are pumped, so the tests alternate between a request, some pumping and a check.
constexpr WindowId ServicesWindow = 0x7E580001;
constexpr UnitRef ServicesItem{ServicesWindow, 0x7E580000};
constexpr UnitRef ServicesTimer{ServicesWindow, 0x7E580010};
constexpr UnitRef ServicesButton{ServicesWindow, 0x7E580020};
constexpr WindowId ModalWindow = 0x7E590001;
constexpr UnitRef ModalItem{ModalWindow, 0x7E590000};

// The ids in the text have to agree with the constants above, through which the tests address the
// units. The interval of 0 keeps the timer off until a test writes another value.
const std::string kServicesJson = R"({
 "name": "Services", "id": "0x7E580001", "item": "0x7E580000", "width": 200, "height": 120, "centred": true,
 "caption": "TintoraServices", "escCloses": true,
 "units": [
  {"name": "钟", "id": "0x7E580010", "type": "Timer", "interval": 0, "events": {"TimerTick": "OnServicesTick"}},
  {"name": "钮", "id": "0x7E580020", "type": "PicBtn", "left": 10, "top": 10, "width": 41, "height": 21,
   "picture": "close_normal.gif", "hoverPicture": "close_hover.gif", "events": {"Click": "OnServicesClick"}}
 ]
})";

const std::string kModalJson = R"({
 "name": "Modal", "id": "0x7E590001", "item": "0x7E590000", "width": 120, "height": 80, "centred": true,
 "caption": "TintoraModal", "events": {"Created": "OnModalCreated"}
})";

int g_ticks = 0;
int g_clicks = 0;
// mainEnabledInside starts as the opposite of what the test expects, so the test fails if the hook
// that sets it never sees the close request.
struct ModalSeen {
    bool created = false;
    bool mainEnabledInside = true;
    bool owned = false;
} g_modal;

void OnServicesTick() { ++g_ticks; }
void OnServicesClick() { ++g_clicks; }
void OnModalCreated()
{
    g_modal.created = true;
    // Created runs before the window shows; the disabling comes with the
    // nested loop, so look once the loop runs, from a posted close.
    g_modal.owned = ::GetWindow(UnitHandle(ModalItem), GW_OWNER) != nullptr;
    // Without the flag the request is only posted, so it waits until the nested loop of LoadWindow
    // takes it. It is also what ends that loop; without it the modal test would not return.
    DestroyWindowOrUnit(ModalItem);
}

const HandlerBinding kHandlers[] = {
    {"OnServicesTick", OnServicesTick},
    {"OnServicesClick", OnServicesClick},
    {"OnModalCreated", OnModalCreated},
};

class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ticks = 0;
        g_clicks = 0;
        g_modal = {};
        const std::string jsons[] = {kServicesJson, kModalJson};
        StartWindow(jsons, kHandlers, ServicesWindow);
    }
    void TearDown() override { ResetRunTimeForTests(); }
};

TEST_F(Services, TimerTicksWhileItHasAnIntervalAndStopsAtZero)
{
    PumpFor(150);
    EXPECT_EQ(g_ticks, 0) << "interval 0 in the template: no timer";
    WriteUnitProperty(ServicesTimer, Property::Interval, 20);
    EXPECT_EQ(ReadInteger(ServicesTimer, Property::Interval), 20);
    // Three ticks of 20 ms need about 60 ms; the five seconds leave room for a slow machine and
    // turn a dead timer into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_ticks < 3 && std::chrono::steady_clock::now() < deadline) PumpFor(20);
    EXPECT_GE(g_ticks, 3);
    WriteUnitProperty(ServicesTimer, Property::Interval, 0);
    PumpFor(50);  // a tick already queued may still arrive
    // Counted after the short pump, so a tick that was already queued is included. The 200 ms that
    // follow would hold about ten intervals if the timer were still running.
    const int stopped = g_ticks;
    PumpFor(200);
    EXPECT_EQ(g_ticks, stopped);
}

TEST_F(Services, PictureButtonClicksOnReleaseOverItAfterAPressOnIt)
{
    const HWND b = Hwnd(ServicesButton);
    // The release point is in the button's client coordinates. The button is 41 by 21, so (20, 10)
    // lies on it and (200, 10) is beyond its right edge.
    struct Case { const char* what; LPARAM up; int clicks; };
    const Case cases[] = {
        {"released over it", MAKELPARAM(20, 10), 1},
        {"released outside", MAKELPARAM(200, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_clicks = 0;
        ::SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
        EXPECT_EQ(g_clicks, 0) << "a press alone is no click";
        ::SendMessageW(b, WM_LBUTTONUP, 0, c.up);
        EXPECT_EQ(g_clicks, c.clicks);
    }
    ::SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    // The last case left the count at 0 and released outside, so this also shows that such a
    // release uses up the press.
    EXPECT_EQ(g_clicks, 0) << "a release without a press on it";
}

TEST_F(Services, HoverPictureReadsBackWhatWasWritten)
{
    const Bytes hover = ReadBytes(ServicesButton, Property::HoverPicture);
    EXPECT_EQ(hover, PictureResource("close_hover.gif")) << "the template's picture, byte for byte";
    const Bytes other = PictureResource("close_normal.gif");
    // If the two pictures were equal, reading back the written one would prove nothing.
    ASSERT_NE(other, hover);
    WriteUnitProperty(ServicesButton, Property::HoverPicture, other);
    EXPECT_EQ(ReadBytes(ServicesButton, Property::HoverPicture), other);
    WriteUnitProperty(ServicesButton, Property::HoverPicture, Bytes{});
    EXPECT_TRUE(ReadBytes(ServicesButton, Property::HoverPicture).empty());
}

TEST_F(Services, CloseRequestIsPostedWithoutTheFlagAndMadeAtOnceWithIt)
{
    // The handle is taken before the request, because the checks below need it after the window is
    // gone.
    const HWND w = UnitHandle(ServicesItem);
    DestroyWindowOrUnit(ServicesItem);
    EXPECT_TRUE(::IsWindow(w)) << "posted: the window is still there when the call returns";
    PumpMessagesForTests();
    EXPECT_FALSE(::IsWindow(w));

    const std::string jsons[] = {kServicesJson, kModalJson};
    // The first half destroyed the window, so the second way of closing needs a fresh start.
    StartWindow(jsons, kHandlers, ServicesWindow);
    const HWND again = UnitHandle(ServicesItem);
    // No messages are pumped between this call and the check, so the window must have been
    // destroyed inside the call.
    DestroyWindowOrUnit(ServicesItem, true);
    EXPECT_FALSE(::IsWindow(again)) << "at once";
}

TEST_F(Services, MainLoopEndsWithZeroWhenTheLastWindowIsGone)
{
    // The request stays in the queue until RunMessageLoop takes it, so the loop is entered with a
    // window and ends by handling the request.
    DestroyWindowOrUnit(ServicesItem);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(WindowHandle(ServicesWindow), nullptr);
    EXPECT_EQ(RunMessageLoop(), 0) << "no window: returns at once";
}

TEST_F(Services, ModalWindowDisablesTheOthersRunsItsOwnLoopAndGivesThemBack)
{
    const HWND main = UnitHandle(ServicesItem);
    // Looked at from inside the nested loop: the close request that Created
    // posted is handled there, after the window was shown and main disabled.
    struct Hook {
        static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp)
        {
            auto* m = reinterpret_cast<MSG*>(lp);
            // The hook sees every message the thread retrieves; only the close request for the
            // modal window marks the moment to look.
            if (code == HC_ACTION && m->message == kCloseRequestMessage && m->hwnd == UnitHandle(ModalItem))
                g_modal.mainEnabledInside = ::IsWindowEnabled(UnitHandle(ServicesItem)) != FALSE;
            return ::CallNextHookEx(nullptr, code, wp, lp);
        }
    };
    // A WH_GETMESSAGE hook runs when a message is taken from the queue and before it is
    // dispatched, so the modal window still exists and the other is still disabled. Limiting it to
    // this thread allows the null module handle.
    const HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, Hook::Proc, nullptr, ::GetCurrentThreadId());
    LoadWindow(ModalWindow, true);
    ::UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_modal.created);
    EXPECT_TRUE(g_modal.owned) << "owned by the run time's hidden window: no task-bar button";
    EXPECT_FALSE(g_modal.mainEnabledInside);
    EXPECT_EQ(WindowHandle(ModalWindow), nullptr) << "LoadWindow returns once the window is destroyed";
    EXPECT_TRUE(::IsWindowEnabled(main));
    EXPECT_TRUE(::IsWindow(main));
}

}  // namespace
