// The colour dialog behind 图形按钮_选色 with a stand-in bound in place of
// ChooseColorA: the record it is given (in the system's own layout), the
// custom colours, and what OK, cancel and black do to the forms. The
// declared-command mechanism itself with a real system function.
#include "support.h"

#include "mainwindow/colour_dialog.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

#include <commdlg.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>

namespace {

// The program's record must be the system's, field for field.
static_assert(sizeof(ChooseColourRecord) == sizeof(CHOOSECOLORA));
// Equal sizes would not reveal two swapped fields of the same width, such as rgbResult and Flags,
// so each offset is compared too. StandIn relies on this when it reads the program's record as a
// CHOOSECOLORA.
static_assert(offsetof(ChooseColourRecord, lStructSize) == offsetof(CHOOSECOLORA, lStructSize));
static_assert(offsetof(ChooseColourRecord, hwndOwner) == offsetof(CHOOSECOLORA, hwndOwner));
static_assert(offsetof(ChooseColourRecord, hInstance) == offsetof(CHOOSECOLORA, hInstance));
static_assert(offsetof(ChooseColourRecord, rgbResult) == offsetof(CHOOSECOLORA, rgbResult));
static_assert(offsetof(ChooseColourRecord, lpCustColors) == offsetof(CHOOSECOLORA, lpCustColors));
static_assert(offsetof(ChooseColourRecord, Flags) == offsetof(CHOOSECOLORA, Flags));
static_assert(offsetof(ChooseColourRecord, lCustData) == offsetof(CHOOSECOLORA, lCustData));
static_assert(offsetof(ChooseColourRecord, lpfnHook) == offsetof(CHOOSECOLORA, lpfnHook));
static_assert(offsetof(ChooseColourRecord, lpTemplateName) == offsetof(CHOOSECOLORA, lpTemplateName));

// What the stand-in saw at each call, and what it answers.
struct DialogCall {
    CHOOSECOLORA record;
    std::array<COLORREF, 16> custom;
};
std::vector<DialogCall> g_calls;
BOOL g_answer = FALSE;
COLORREF g_chosen = 0;

// Plays the system dialog: logs the record as it arrived, then writes back as a user would. On
// cancel rgbResult keeps the initial colour, and the return value alone tells the caller to ignore
// it.
std::int32_t StandIn(void* argument)
{
    auto* cc = static_cast<CHOOSECOLORA*>(argument);
    DialogCall call{*cc, {}};
    // Must come before the loop that overwrites the caller's colours, or the log would hold
    // 0x123456 sixteen times.
    std::copy_n(cc->lpCustColors, 16, call.custom.begin());
    g_calls.push_back(call);
    // The user defines custom colours; the next opening must not show them.
    for (int i = 0; i < 16; ++i) cc->lpCustColors[i] = 0x123456;
    if (g_answer) cc->rgbResult = g_chosen;
    return g_answer;
}

class ColourDialog : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        DeclareDllCommands(MainWindowDllCommands());
        BindDllCommandForTests(kChooseColorACommand, StandIn);
        g_calls.clear();
        g_answer = FALSE;
        g_chosen = 0;
    }
    void TearDown() override
    {
        BindDllCommandForTests(kChooseColorACommand, nullptr);
        MainWindowTest::TearDown();
    }

    static void UserClicksTheButton()
    {
        const HWND h = Hwnd(图形按钮_选色);
        PostInputAndPump(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        PostInputAndPump(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    }
};

TEST_F(ColourDialog, TheRecordCarriesOwnerFlagsCurrentColourAndSixteenFreshColours)
{
    UserClicksTheButton();
    // Changes the colour between the two openings, so the second record shows whether the dialog
    // starts from the current colour or from the one at start-up.
    RefreshRepresentations(SourceNone, Rgb(10, 20, 30));
    UserClicksTheButton();
    ASSERT_EQ(g_calls.size(), 2u);
    const std::int32_t initial[] = {kStartColour, Rgb(10, 20, 30)};
    for (std::size_t i = 0; i < g_calls.size(); ++i) {
        SCOPED_TRACE("opening " + std::to_string(i + 1));
        const CHOOSECOLORA& r = g_calls[i].record;
        EXPECT_EQ(r.lStructSize, sizeof(CHOOSECOLORA));
        EXPECT_EQ(r.hwndOwner, Hwnd(MainWindowItem));
        EXPECT_EQ(r.hInstance, nullptr);
        EXPECT_EQ(r.rgbResult, static_cast<COLORREF>(initial[i]));
        EXPECT_EQ(r.Flags, static_cast<DWORD>(CC_RGBINIT | CC_FULLOPEN)) << "the system's own flags";
        // CC_RGBINIT is 1 and CC_FULLOPEN is 2, so the program's own flags must add up to 3.
        EXPECT_EQ(r.Flags, 3u);
        EXPECT_EQ(r.lCustData, 0);
        EXPECT_EQ(r.lpfnHook, nullptr);
        EXPECT_EQ(r.lpTemplateName, nullptr);
        std::set<COLORREF> distinct;
        for (const COLORREF c : g_calls[i].custom) {
            // A COLORREF is 0x00BBGGRR, so its top byte must stay zero.
            EXPECT_EQ(c & 0xFF000000u, 0u) << std::hex << c;
            EXPECT_NE(c, 0x123456u) << "a colour the user defined came back";
            distinct.insert(c);
        }
        // Reseeding with a seed of its own before each entry: sixteen draws of 24 bits.
        EXPECT_EQ(distinct.size(), 16u);
    }
    EXPECT_NE(g_calls[0].custom, g_calls[1].custom) << "every opening makes new custom colours";
    EXPECT_EQ(ReadForms(), FormsOf(Rgb(10, 20, 30))) << "a cancelled dialog changes nothing";
}

TEST_F(ColourDialog, AQuickSecondClickOpensItAgain)
{
    UserClicksTheButton();
    // Within the double-click time the second press comes as a double click.
    const HWND h = Hwnd(图形按钮_选色);
    // Windows sends this message in place of the second WM_LBUTTONDOWN, so a button that handled
    // only the plain press would miss a quick second click.
    PostInputAndPump(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    PostInputAndPump(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(g_calls.size(), 2u);
}

struct AnswerCase {
    const char* name;
    BOOL answer;
    COLORREF chosen;
    std::int32_t colourAfter;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// ColourDialog already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class DialogAnswer : public ColourDialog, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswer, OkRefreshesEveryFormAndCancelNone)
{
    const auto& c = GetParam();
    g_answer = c.answer;
    g_chosen = c.chosen;
    // Drops the calls recorded while the window was set up, so the names read below come from this
    // click alone.
    RecordedCalls().clear();
    UserClicksTheButton();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(ReadForms(), FormsOf(c.colourAfter));
    const auto names = RecordedNames();
    // The forms cannot tell OkUnchanged from Cancel, since both leave kStartColour; the recorded
    // handler call can.
    const bool refreshed = std::find(names.begin(), names.end(), "OnDecimalEdited") != names.end();
    EXPECT_EQ(refreshed, c.answer != FALSE) << "OK rewrites the forms, also with the colour unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    ColourDialog, DialogAnswer,
    ::testing::Values(AnswerCase{"PureRed", TRUE, RGB(255, 0, 0), 0x0000FF},
                      AnswerCase{"Black", TRUE, RGB(0, 0, 0), 0},
                      AnswerCase{"OkUnchanged", TRUE, kStartColour, kStartColour},
                      AnswerCase{"Cancel", FALSE, RGB(1, 2, 3), kStartColour}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs without the window fixture, so it declares, binds and resets everything itself.
TEST(RunColourDialogRecord, TakesAtMostSixteenCustomColoursAndBlackWithoutAnInitialColour)
{
    DeclareDllCommands(MainWindowDllCommands());
    BindDllCommandForTests(kChooseColorACommand, StandIn);
    g_calls.clear();
    g_answer = TRUE;
    g_chosen = 0x00ABCDEF;
    std::vector<ColourValue> many(20);
    for (int i = 0; i < 20; ++i) many[i] = i + 1;
    // Of the values 1 to 20 only 1 to 16 fit the record; 17 to 20 are dropped.
    EXPECT_EQ(RunColourDialog(nullptr, 0x111111, many), 0x00ABCDEF);
    const ColourValue few[] = {7, 8};
    g_answer = FALSE;
    // Cancel gives -1, which no 24-bit colour can equal, so black (0) remains a valid answer.
    EXPECT_EQ(RunColourDialog(nullptr, std::nullopt, few), -1);
    BindDllCommandForTests(kChooseColorACommand, nullptr);
    ASSERT_EQ(g_calls.size(), 2u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(g_calls[0].custom[i], static_cast<COLORREF>(i + 1));
    EXPECT_EQ(g_calls[1].record.rgbResult, 0u);
    EXPECT_EQ(g_calls[1].record.Flags, 3u);
    const std::array<COLORREF, 16> padded{7, 8};
    EXPECT_EQ(g_calls[1].custom, padded);
}

TEST(DllCommands, BindsTheNamedFunctionAtTheFirstCall)
{
    // The second function does not exist, yet the test passes because command 1 is never called.
    const DllCommandDeclaration declared[] = {{"user32.dll", "IsWindow"}, {"kernel32.dll", "NoSuchFunctionAnywhere"}};
    DeclareDllCommands(declared);
    const HWND desktop = ::GetDesktopWindow();
    // The desktop is a valid window and null is not, so the two answers show that the argument
    // reaches the real IsWindow.
    EXPECT_NE(CallDllCommand(0, desktop), 0);
    EXPECT_EQ(CallDllCommand(0, nullptr), 0);
    // A stand-in takes the command's place until it is unbound.
    BindDllCommandForTests(0, [](void*) -> std::int32_t { return 42; });
    EXPECT_EQ(CallDllCommand(0, nullptr), 42);
    BindDllCommandForTests(0, nullptr);
    EXPECT_EQ(CallDllCommand(0, nullptr), 0);
    // Puts the main window's commands back in place of this test's own table.
    DeclareDllCommands(MainWindowDllCommands());
}

}  // namespace

// ---- the real dialog ----------------------------------------------------------------

// What a thread timer saw while the system's dialog ran its own loop.
struct InsideTheDialog {
    HWND main = nullptr;
    HWND dialog = nullptr;
    // 0 waits to read the opened dialog, 1 to check the balloon and press OK, 2 has nothing left
    // to do.
    int step = 0;
    int ticks = 0;
    bool ownerDisabled = false;
    std::wstring red, green, blue;
    bool balloonShown = false;
    bool balloonHiddenByAKey = false;
} g_inside;

// Matches #32770, the system's class for dialogs. Returning TRUE continues the enumeration, so the
// last visible match wins.
BOOL CALLBACK FindColourDialog(HWND h, LPARAM)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(h, cls, 16);
    if (std::wstring_view(cls) == L"#32770" && ::IsWindowVisible(h)) g_inside.dialog = h;
    return TRUE;
}

std::wstring ItemText(HWND dialog, int id)
{
    wchar_t buf[16] = {};
    ::GetDlgItemTextW(dialog, id, buf, 16);
    return buf;
}

// Runs on the test's own thread, called from the dialog's message loop while RunColourDialog is
// still blocked. It takes one step per tick, so the loop can process what a step posted before the
// next one looks at the result.
void CALLBACK WhileTheDialogIsOpen(HWND, UINT, UINT_PTR, DWORD)
{
    InsideTheDialog& s = g_inside;
    ++s.ticks;
    if (!s.dialog) ::EnumThreadWindows(::GetCurrentThreadId(), FindColourDialog, 0);
    if (!s.dialog) return;
    // At 20 ms a tick this is at least six seconds. Cancelling makes RunColourDialog return, so
    // the test fails on its checks instead of blocking.
    if (s.ticks > 300) {  // never hang the run: give up
        ::PostMessageW(s.dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    switch (s.step) {
    case 0:
        s.ownerDisabled = !::IsWindowEnabled(s.main);
        s.red = ItemText(s.dialog, 706);
        s.green = ItemText(s.dialog, 707);
        s.blue = ItemText(s.dialog, 708);
        ShowBalloonTip(气球提示框1, 100, 100, "x", -1);
        s.balloonShown = Balloon(气球提示框1).visible;
        // A key press taken from the queue by the dialog's own loop.
        ::PostMessageW(::GetDlgItem(s.dialog, 706), WM_KEYDOWN, VK_SHIFT, 1);
        // Posted messages leave the queue before timer messages, so the key has been taken by the
        // time step 1 runs.
        s.step = 1;
        break;
    case 1:
        s.balloonHiddenByAKey = !Balloon(气球提示框1).visible;
        ::PostMessageW(s.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(s.dialog, IDOK)));
        // Moves on at once, so a tick that arrives before the dialog has closed does not press OK
        // again.
        s.step = 2;
        break;
    default:
        break;
    }
}

TEST_F(MainWindowTest, TheSystemDialogRunsModalWithTheInputHookAndTimers)
{
    DeclareDllCommands(MainWindowDllCommands());
    g_inside = {};
    g_inside.main = Hwnd(MainWindowItem);
    // With no window the system picks the timer's id, and that returned id is the one to kill.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, WhileTheDialogIsOpen);
    ASSERT_NE(timer, 0u);
    const ColourValue chosen = RunColourDialog(WindowHandle(MainWindowItem), 0x0000FF);
    ::KillTimer(nullptr, timer);
    ASSERT_NE(g_inside.dialog, nullptr) << "no dialog appeared";
    EXPECT_EQ(chosen, 0x0000FF) << "OK gives the colour it opened with";
    // The opening colour 0x0000FF has red in its low byte, so the boxes must read 255, 0 and 0.
    EXPECT_EQ((std::vector<std::wstring>{g_inside.red, g_inside.green, g_inside.blue}),
              (std::vector<std::wstring>{L"255", L"0", L"0"}));
    EXPECT_TRUE(g_inside.ownerDisabled) << "modal to MainWindow";
    EXPECT_TRUE(::IsWindowEnabled(g_inside.main)) << "enabled again once closed";
    EXPECT_TRUE(g_inside.balloonShown);
    EXPECT_TRUE(g_inside.balloonHiddenByAKey) << "a key pressed in the dialog hides the balloon";
    EXPECT_GE(g_inside.ticks, 2) << "timers tick inside the dialog's loop";
}
