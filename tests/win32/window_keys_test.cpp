// The keyboard and activation rules of the run time's windows, on the main
// window: Esc inside a menu loop closes only the menu, Tab follows the
// layout, the focus comes back when the window is activated again, and the
// balloon goes when another program is activated.
#include "support.h"

#include "mainwindow/main_window_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool MenuLoopRuns()
{
    GUITHREADINFO gi{};
    gi.cbSize = sizeof(gi);
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &gi) &&
           (gi.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

// What the timer inside the menu loop saw and did.
struct MenuVisit {
    bool menuSeen = false;
    bool forcedEnd = false;
    int ticks = 0;
} g_visit;

// Inside the menu loop: Esc as the keyboard gives it, to the focus, while the
// loop runs (the system menu opened from the keyboard takes two: the first
// closes its list, the second leaves the menu). Should the menu still be open
// after more, it is ended so that the test goes on.
void CALLBACK PressEscapeInTheMenu(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_visit.ticks;
    if (!MenuLoopRuns()) return;
    g_visit.menuSeen = true;
    if (g_visit.ticks <= 3) {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1 | (::MapVirtualKeyW(VK_ESCAPE, MAPVK_VK_TO_VSC) << 16));
    } else {
        g_visit.forcedEnd = true;
        ::EndMenu();
    }
}

struct MenuCase {
    const char* name;
    void (*open)();  // runs the menu loop and returns when it ends
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class EscapeInAMenu : public MainWindowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(EscapeInAMenu, ClosesTheMenuAndLeavesTheWindowOpen)
{
    g_visit = {};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, PressEscapeInTheMenu);
    GetParam().open();
    ::KillTimer(nullptr, timer);
    PumpMessagesForTests();
    EXPECT_TRUE(g_visit.menuSeen) << "the menu loop did not run";
    EXPECT_FALSE(g_visit.forcedEnd) << "Esc did not close the menu";
    EXPECT_NE(WindowHandle(MainWindow), nullptr) << "Esc in the menu closed the window";
}

const MenuCase kMenus[] = {
    {"EditBoxContextMenu",
     [] {
         const HWND edit = Hwnd(编辑框_R);
         ::SetFocus(edit);
         RECT r{};
         ::GetWindowRect(edit, &r);
         ::SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(r.left + 5, r.top + 5));
     }},
    {"SystemMenuFromAltSpace",
     [] {
         ::SetFocus(Hwnd(编辑框_16R));
         ::SendMessageW(UnitHandle(MainWindowItem), WM_SYSCOMMAND, SC_KEYMENU, ' ');
     }},
};
INSTANTIATE_TEST_SUITE_P(Keys, EscapeInAMenu, ::testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Tab order ------------------------------------------------------------------

class TabOrder : public MainWindowTest {
protected:
    // Presses Tab (with Shift when backwards) as the keyboard does and
    // returns the unit that has the focus then.
    static HWND Press(bool shift)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        PostInputAndPump(::GetFocus(), WM_KEYDOWN, VK_TAB, 1 | (::MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC) << 16));
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        return ::GetFocus();
    }
    // The units that the focus visits over count presses.
    static std::vector<HWND> Presses(std::size_t count, bool shift)
    {
        std::vector<HWND> seen;
        for (std::size_t i = 0; i < count; ++i) seen.push_back(Press(shift));
        return seen;
    }
    // The layout from top to bottom (or bottom to top), the first again at the end.
    static std::vector<HWND> Round(bool bottomUp)
    {
        std::vector<HWND> order;
        for (const UnitRef u : {编辑框_10, 编辑框_R, 多能条1, 编辑框_G, 多能条2, 编辑框_B, 多能条3, 编辑框_16R, 编辑框_16B})
            order.push_back(Hwnd(u));
        if (bottomUp) std::reverse(order.begin(), order.end());
        order.push_back(order.front());
        return order;
    }
};

TEST_F(TabOrder, RunsTopToBottomFromThePreviewAndRoundAgain)
{
    ASSERT_EQ(::GetFocus(), Hwnd(标签_预览));
    EXPECT_EQ(Presses(10, false), Round(false));
}

TEST_F(TabOrder, ShiftTabRunsBottomToTopAndRoundAgain)
{
    ::SetFocus(Hwnd(编辑框_10));
    EXPECT_EQ(Presses(10, true), Round(true));
}

TEST_F(TabOrder, AnEditBoxTabbedIntoHasItsTextSelected)
{
    ::SetFocus(Hwnd(编辑框_10));
    ASSERT_EQ(Press(false), Hwnd(编辑框_R));
    DWORD from = 99, to = 0;
    ::SendMessageW(Hwnd(编辑框_R), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);  // "176"
    EXPECT_EQ(ReadForms(), FormsOf(kStartColour));
}

// ---- activation ------------------------------------------------------------------

// A top-level window of another thread, as another program's window is to
// ours: activating it deactivates our whole thread.
class OtherProgramWindow {
public:
    OtherProgramWindow()
    {
        thread_ = ::CreateThread(nullptr, 0, Run, this, 0, &threadId_);
        // Our messages go on meanwhile: the other thread's window calls may
        // send to ours.
        const ULONGLONG deadline = ::GetTickCount64() + 10000;
        while (::MsgWaitForMultipleObjects(1, &ready_, FALSE, 20, QS_ALLINPUT) != WAIT_OBJECT_0 &&
               ::GetTickCount64() < deadline)
            PumpMessagesForTests();
    }
    ~OtherProgramWindow()
    {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        while (::MsgWaitForMultipleObjects(1, &thread_, FALSE, 20, QS_ALLINPUT) != WAIT_OBJECT_0) PumpMessagesForTests();
        ::CloseHandle(thread_);
        ::CloseHandle(ready_);
        PumpMessagesForTests();
    }
    HWND hwnd() const { return hwnd_; }

private:
    static DWORD WINAPI Run(LPVOID self)
    {
        auto* me = static_cast<OtherProgramWindow*>(self);
        me->hwnd_ = ::CreateWindowExW(0, L"STATIC", L"other program", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr,
                                      nullptr, nullptr);
        ::ShowWindow(me->hwnd_, SW_SHOWNOACTIVATE);  // activated by the test, when it says so
        ::SetEvent(me->ready_);
        MSG m;
        while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
        ::DestroyWindow(me->hwnd_);
        return 0;
    }

    HANDLE ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND hwnd_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE thread_ = nullptr;
};

// Pumps our messages until the condition holds or ten seconds have passed.
template <typename F>
bool PumpUntil(F condition)
{
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (!condition()) {
        if (::GetTickCount64() > deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessagesForTests();
    }
    return true;
}

// Our window in the foreground first, as it is when the user works in it: a
// window shown while another program is active may not be.
class Activation : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ::SetForegroundWindow(UnitHandle(MainWindowItem));
        ASSERT_TRUE(PumpUntil([] { return ::GetForegroundWindow() == UnitHandle(MainWindowItem); }));
    }
};

TEST_F(Activation, TheFocusComesBackToTheUnitThatHadIt)
{
    const HWND main = UnitHandle(MainWindowItem);
    for (const UnitRef unit : {编辑框_G, 多能条2}) {
        SCOPED_TRACE(std::to_string(unit.unit));
        ::SetFocus(Hwnd(unit));
        // Another window of our own, as the About window is. The window
        // manager's answers to the switches come later: wait for them.
        const HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                             nullptr, nullptr);
        ::SetForegroundWindow(other);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other && ::GetActiveWindow() == other; }));
        ::SetForegroundWindow(main);
        EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == main && ::GetFocus() == Hwnd(unit); }))
            << "focus on " << ::GetFocus();
        ::DestroyWindow(other);
        PumpMessagesForTests();
    }
}

TEST_F(Activation, TheFocusComesBackAfterAnotherProgramWasActive)
{
    const HWND main = UnitHandle(MainWindowItem);
    ::SetFocus(Hwnd(编辑框_B));
    OtherProgramWindow other;
    ::SetForegroundWindow(other.hwnd());
    ASSERT_TRUE(PumpUntil([] { return ::GetForegroundWindow() != UnitHandle(MainWindowItem); }));
    ::SetForegroundWindow(main);
    EXPECT_TRUE(PumpUntil([] { return ::GetFocus() == Hwnd(编辑框_B); })) << "focus on " << ::GetFocus();
}

TEST_F(Activation, AnotherProgramTakingTheActivationHidesTheBalloon)
{
    UserReplacesAll(Hwnd(编辑框_R), L"999");
    ASSERT_TRUE(Balloon(气球提示框1).visible);
    OtherProgramWindow other;
    ::SetForegroundWindow(other.hwnd());
    EXPECT_TRUE(PumpUntil([] { return !Balloon(气球提示框1).visible; }));
}

TEST_F(Activation, AnotherWindowOfOursLeavesTheBalloon)
{
    UserReplacesAll(Hwnd(编辑框_R), L"999");
    const HWND other =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ::SetActiveWindow(other);
    PumpMessagesForTests();
    EXPECT_TRUE(Balloon(气球提示框1).visible);
    ::DestroyWindow(other);
}

}  // namespace
