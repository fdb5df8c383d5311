// The update check's side in the run time: the link's caption as its window
// text, the task-modal message box, and the timer handler with a check that
// finds no server (this program's update address is a closed port).
#include "support.h"

#include "mainwindow/main_window_units.h"
#include "runtime/win32/codepage_win32.h"
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Asks the window itself with WM_GETTEXT, so the answer is what its window procedure gives. The
// 512 counts the terminator, so at most 511 characters come back, and the returned length leaves
// the terminator out.
std::wstring Sent(HWND h)
{
    wchar_t buf[512] = {};
    const LRESULT n = ::SendMessageW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf));
    return std::wstring(buf, static_cast<std::size_t>(n));
}

TEST_F(MainWindowTest, TheLinksCaptionIsItsWindowText)
{
    const HWND link = Hwnd(超级链接框4);
    EXPECT_EQ(Sent(link), WideFromGbk(ReadText(超级链接框4, Property::Caption)));
    EXPECT_FALSE(Sent(link).empty());
    WriteUnitProperty(超级链接框4, Property::Caption, G(u8"有新版本 1.4"));
    EXPECT_EQ(Sent(link), W(u8"有新版本 1.4"));
    // The target is written after the caption, so a window text that followed whichever property
    // was written last would show up here.
    WriteUnitProperty(超级链接框4, Property::LinkTarget, std::string("http://example.com/"));
    EXPECT_EQ(Sent(link), W(u8"有新版本 1.4")) << "only the caption is the text";
}

TEST_F(MainWindowTest, OnUpdateTimerStopsTheTimerAndAFailedReadChangesNothing)
{
    const std::string caption = ReadText(超级链接框4, Property::Caption);
    const std::string target = ReadText(超级链接框4, Property::LinkTarget);
    // Makes sure the timer is running first; otherwise the 0 read below would prove nothing.
    ASSERT_EQ(ReadInteger(时钟2, Property::Interval), 2000);
    OnUpdateTimer();
    EXPECT_EQ(ReadInteger(时钟2, Property::Interval), 0);
    EXPECT_EQ(ReadText(超级链接框4, Property::Caption), caption);
    EXPECT_EQ(ReadText(超级链接框4, Property::LinkTarget), target);
}

// Filled by the watcher thread and read by the test after join, which is why only found, read
// before the join, is atomic. The two flags start as the opposite of what the test expects, so a
// box that was never seen fails it.
struct BoxSeen {
    std::atomic<bool> found{false};
    bool owned = true;
    bool mainEnabled = true;
    std::wstring caption, text;
};

// Looks for the thread's message box from another thread, notes what it
// shows and what it disabled, and presses its OK button.
void WatchAndClose(DWORD thread, HWND main, BoxSeen& seen)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        HWND box = nullptr;
        ::EnumThreadWindows(thread, [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[16] = {};
            ::GetClassNameW(h, cls, 16);
            // #32770 is the window class of system dialogs, message boxes included. Returning
            // FALSE below ends the enumeration at the first visible one.
            if (std::wstring_view(cls) != L"#32770" || !::IsWindowVisible(h)) return TRUE;
            *reinterpret_cast<HWND*>(lp) = h;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&box));
        if (box) {
            seen.owned = ::GetWindow(box, GW_OWNER) != nullptr;
            seen.mainEnabled = ::IsWindowEnabled(main) != FALSE;
            seen.caption = WindowText(box);
            ::EnumChildWindows(box, [](HWND c, LPARAM lp) -> BOOL {
                wchar_t cls[16] = {};
                ::GetClassNameW(c, cls, 16);
                const std::wstring t = WindowText(c);
                // The box's icon can be a Static control too, but one without text, so empty texts
                // are passed over.
                if (std::wstring_view(cls) == L"Static" && !t.empty()) *reinterpret_cast<std::wstring*>(lp) = t;
                return TRUE;
            }, reinterpret_cast<LPARAM>(&seen.text));
            // Set before OK is posted, so that found is already true when this press makes
            // ShowMessageBox return.
            seen.found = true;
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(MainWindowTest, MessageBoxIsTaskModalWithoutOwnerAndWaitsUntilClosed)
{
    const HWND main = UnitHandle(MainWindowItem);
    BoxSeen seen;
    // The watcher has to be running before ShowMessageBox blocks this thread. The thread id is
    // taken here, on the thread that will own the box.
    std::thread watcher(WatchAndClose, ::GetCurrentThreadId(), main, std::ref(seen));
    const std::string prompt = G(u8"发现新版本 \r\n当前版本：1.3\r\n最新版本：1.4\r\n点确定查看详情！");
    const std::int32_t button = ShowMessageBox(prompt, 64, G(u8"更新提示！"));
    // Read before the join: afterwards it could be true even if the call had returned while the
    // box was still open.
    const bool foundWhenItReturned = seen.found;
    watcher.join();
    EXPECT_TRUE(foundWhenItReturned) << "returns only once the box has been closed";
    EXPECT_EQ(button, IDOK);
    EXPECT_FALSE(seen.owned);
    EXPECT_FALSE(seen.mainEnabled) << "task-modal: the thread's windows are disabled";
    EXPECT_EQ(seen.caption, W(u8"更新提示！"));
    EXPECT_EQ(seen.text, W(u8"发现新版本 \r\n当前版本：1.3\r\n最新版本：1.4\r\n点确定查看详情！"));
    EXPECT_TRUE(::IsWindowEnabled(main));
}

}  // namespace
