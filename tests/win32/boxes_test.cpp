// The six boxes of MainWindow with the program's own template and handlers:
// what the user's text does to the other forms, the input-error balloon
// (its text, its point, what hides it), the typed-character filter, the
// byte limits and the focus-loss rewrite.
#include "support.h"

#include "mainwindow/boxes.h"
#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"
#include "runtime/win32/codepage_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {


// Ties each box to what the tests expect of it. Info looks the entry up by box, so each box may
// appear only once.
struct BoxInfo {
    UnitRef box;
    // Must match the name under which RecordedCalls lists the handler, since the tests compare the
    // two as text.
    const char* handler;
    POINT balloonOffset;  // from MainWindow's Left and Top
    std::string (*message)();
    // Set for the red, green and blue boxes. A refresh started from one of them leaves all three
    // alone, which changes the expected forms.
    bool channel;
};

const BoxInfo kBoxes[] = {
    {编辑框_R, "OnRedEdited", {71, 100}, ChannelRangeMessage, true},
    {编辑框_G, "OnGreenEdited", {71, 122}, ChannelRangeMessage, true},
    {编辑框_B, "OnBlueEdited", {71, 145}, ChannelRangeMessage, true},
    {编辑框_10, "OnDecimalEdited", {105, 67}, DecimalRangeMessage, false},
    {编辑框_16R, "OnRgbHexEdited", {106, 180}, HexRangeMessage, false},
    {编辑框_16B, "OnValueHexEdited", {106, 213}, HexRangeMessage, false},
};

// An unknown box fails the test but still returns the first entry, so that the caller gets a valid
// reference and the test can run on to its end.
const BoxInfo& Info(UnitRef box)
{
    for (const auto& b : kBoxes)
        if (b.box == box) return b;
    ADD_FAILURE() << "not a box";
    return kBoxes[0];
}

// Returns a reference into f, so a test can overwrite one expected text in place. Any box not
// named here falls through to valueHex, so pass only one of the six.
std::string& TextOf(Forms& f, UnitRef box)
{
    if (box == 编辑框_R) return f.red;
    if (box == 编辑框_G) return f.green;
    if (box == 编辑框_B) return f.blue;
    if (box == 编辑框_10) return f.decimal;
    if (box == 编辑框_16R) return f.rgbHex;
    return f.valueHex;
}

class MainWindowBoxes : public MainWindowTest {
protected:

    // The user's paste over the whole text; the Ctrl key of Ctrl+V comes
    // through the queue first, as a real key press does.
    static void UserEnters(UnitRef box, std::u8string_view text)
    {
        // UserReplacesAll is not held to the box's byte limit: the table below puts １２, four bytes
        // in GBK, into the red box and expects it to stay whole. Tests of the limit use UserPastes
        // or UserTypes instead.
        const HWND edit = Hwnd(box);
        // The key press also hides a balloon left by an earlier step, so one that is visible
        // afterwards was raised by this text.
        PostInputAndPump(edit, WM_KEYDOWN, VK_CONTROL, 1);
        UserReplacesAll(edit, W(text));
    }

    // A key pressed and released, through the queue: the hook sees it and
    // TranslateMessage makes the character.
    static void UserPressesKey(HWND target, UINT vk)
    {
        // In a key message's lParam the scan code starts at bit 16 and the low bits hold the
        // repeat count, here 1. The release also sets bits 30 and 31, for a key that was down and
        // is now going up.
        const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
        ::PostMessageW(target, WM_KEYDOWN, vk, 1 | (scan << 16));
        ::PostMessageW(target, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
        // Posted messages do nothing until they are pumped. After this call the key, its character
        // and the handlers they raise are done, and the caller can read the results.
        PumpMessagesForTests();
    }

    // A failed ASSERT_TRUE in here leaves only this helper, not the test that called it; the
    // calling test is marked failed and goes on.
    static void ExpectBalloonAt(UnitRef box)
    {
        const BoxInfo& info = Info(box);
        const BalloonState b = Balloon(气球提示框1);
        ASSERT_TRUE(b.visible) << "no balloon";
        EXPECT_EQ(b.text, WideFromGbk(info.message()));
        // The position is read at the time of the check, so the expected point follows a window
        // that a test has moved.
        const int x = ReadInteger(MainWindowItem, Property::Left) + info.balloonOffset.x;
        const int y = ReadInteger(MainWindowItem, Property::Top) + info.balloonOffset.y;
        // The stem's tip is the point: on the balloon's top or bottom edge,
        // near its left or right end (Wine puts the tip on the very corner).
        EXPECT_TRUE((x >= b.rect.left && x - b.rect.left <= 20) || (x <= b.rect.right && b.rect.right - x <= 20))
            << "point " << x << "," << y << ", balloon " << b.rect.left << "," << b.rect.top << " - "
            << b.rect.right << "," << b.rect.bottom;
        // Only the distance to the nearer edge counts, because the balloon may open above or below
        // its point. Two pixels of tolerance are allowed here, against twenty along the width.
        EXPECT_TRUE(std::abs(b.rect.top - y) <= 2 || std::abs(b.rect.bottom - y) <= 2)
            << "point " << x << "," << y << ", balloon " << b.rect.left << "," << b.rect.top << " - "
            << b.rect.right << "," << b.rect.bottom;
    }
};

// ---- a table of texts the user enters ---------------------------------------------

struct Step {
    UnitRef box;
    std::u8string_view text;
};

// A row with neither colour nor balloon is possible: the last text is valid by itself, but another
// channel box holds a number out of range, so nothing is refreshed and nothing is reported.
struct EntryCase {
    const char* name;
    std::vector<Step> steps;
    std::optional<std::int32_t> colour;  // the new current colour; none: nothing changes
    bool balloon;                        // shown at the last step's box
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class UserEntry : public MainWindowBoxes, public ::testing::WithParamInterface<EntryCase> {};

// Builds the expected forms in three layers: those of the resulting colour, then the channel boxes
// a refresh skips, then the texts the user entered. The order matters, as each layer overwrites
// the one before.
TEST_P(UserEntry, ChangesTheOtherFormsOrShowsTheBalloon)
{
    const auto& c = GetParam();
    for (const auto& s : c.steps) UserEnters(s.box, s.text);
    const UnitRef last = c.steps.back().box;

    Forms want = FormsOf(c.colour.value_or(kStartColour));
    // A refresh from a channel box leaves all three channel boxes alone.
    if (c.colour && Info(last).channel) {
        // For 5- in blue and then 100 in red, the colour becomes Rgb(100, 225, 5). The channel
        // boxes are first set back to the start texts, and the loop below then puts in 5- and 100,
        // so green keeps its start text and blue is not tidied to 5.
        const Forms start = FormsOf(kStartColour);
        want.red = start.red;
        want.green = start.green;
        want.blue = start.blue;
    }
    // What the user typed stays, unless the refresh of the last step wrote it.
    for (const auto& s : c.steps)
        if (!c.colour || s.box == last || (Info(s.box).channel && Info(last).channel)) TextOf(want, s.box) = G(s.text);
    // Comparing all six forms at once also catches a write to a box that should have been left
    // alone.
    EXPECT_EQ(ReadForms(), want);
    // The flag marks a refresh in progress. Left set, it would make later edits look like the
    // refresh's own writes.
    EXPECT_EQ(UpdatingFlag, 0);

    if (c.balloon) {
        ExpectBalloonAt(last);
    } else {
        EXPECT_FALSE(Balloon(气球提示框1).visible);
    }
}

// Red sits in the lowest byte of a colour value, so pure red is 255 and blue is the highest of the
// three bytes.
constexpr std::int32_t kRed = 0x0000FF;
constexpr Step R(std::u8string_view t) { return {编辑框_R, t}; }
constexpr Step Gr(std::u8string_view t) { return {编辑框_G, t}; }
constexpr Step B(std::u8string_view t) { return {编辑框_B, t}; }
constexpr Step D(std::u8string_view t) { return {编辑框_10, t}; }
constexpr Step HexR(std::u8string_view t) { return {编辑框_16R, t}; }
constexpr Step HexB(std::u8string_view t) { return {编辑框_16B, t}; }
// 225 and 30 are the green and blue of the start colour, which these rows leave untouched.
constexpr std::int32_t WithRed(std::int32_t r) { return Rgb(r, 225, 30); }

// The two hexadecimal boxes read the same digits in opposite byte order. #FF8000 in the first is
// red 255, green 128, blue 0, so 255 + 128 * 256 = 33023; in the second it is the value 0xFF8000
// itself, 16744448. An ASCII minus anywhere rejects the text, even in 0-. A full-width minus is
// refused only in front, where it makes the number negative; behind the digits it just ends the
// number.
const EntryCase kEntries[] = {
    // The decimal box: spaces go first, then the range and the ASCII minus.
    {"DecimalEmptyIsBlack", {D(u8"")}, 0, false},
    {"DecimalZero", {D(u8"0")}, 0, false},
    {"DecimalLoneMinus", {D(u8"-")}, std::nullopt, true},
    {"DecimalMinusZero", {D(u8"-0")}, std::nullopt, true},
    {"DecimalZeroMinus", {D(u8"0-")}, std::nullopt, true},
    {"DecimalFiveMinus", {D(u8"5-")}, std::nullopt, true},
    {"DecimalMinusFive", {D(u8"-5")}, std::nullopt, true},
    {"DecimalWhite", {D(u8"16777215")}, 16777215, false},
    {"DecimalAboveWhite", {D(u8"16777216")}, std::nullopt, true},
    {"DecimalLeadingZeros", {D(u8"007")}, 7, false},
    {"DecimalTrailingLetters", {D(u8"12ab")}, 12, false},
    {"DecimalLeadingLetters", {D(u8"ab12")}, 0, false},
    {"DecimalInnerSpace", {D(u8"1 000")}, 1000, false},
    {"DecimalInnerFullWidthSpace", {D(u8"1　000")}, 1000, false},
    {"DecimalFullWidthDigits", {D(u8"１２")}, 12, false},
    {"DecimalFullWidthMinusAfter", {D(u8"５－")}, 5, false},
    {"DecimalFullWidthMinusBefore", {D(u8"－５")}, std::nullopt, true},
    // The channel boxes: the text as it stands, so a space ends the number.
    {"RedEmptyIsZero", {R(u8"")}, WithRed(0), false},
    {"RedZero", {R(u8"0")}, WithRed(0), false},
    {"RedLoneMinus", {R(u8"-")}, std::nullopt, true},
    {"RedMinusZero", {R(u8"-0")}, std::nullopt, true},
    {"RedZeroMinus", {R(u8"0-")}, std::nullopt, true},
    {"RedFiveMinus", {R(u8"5-")}, std::nullopt, true},
    {"RedMinusFive", {R(u8"-5")}, std::nullopt, true},
    {"Red255", {R(u8"255")}, WithRed(255), false},
    {"Red256", {R(u8"256")}, std::nullopt, true},
    {"GreenLeadingZeros", {Gr(u8"007")}, Rgb(176, 7, 30), false},
    {"Green256", {Gr(u8"256")}, std::nullopt, true},
    {"Blue255", {B(u8"255")}, Rgb(176, 225, 255), false},
    {"Blue300", {B(u8"300")}, std::nullopt, true},
    {"RedTrailingLetters", {R(u8"12a")}, WithRed(12), false},
    {"RedLeadingLetters", {R(u8"ab1")}, WithRed(0), false},
    {"RedLeadingSpace", {R(u8" 12")}, WithRed(12), false},
    {"RedInnerSpace", {R(u8"1 2")}, WithRed(1), false},
    {"RedInnerFullWidthSpace", {R(u8"1　2")}, WithRed(1), false},
    {"RedFullWidthDigits", {R(u8"１２")}, WithRed(12), false},
    {"RedFullWidthMinusAfter", {R(u8"５－")}, WithRed(5), false},
    {"RedFullWidthMinusBefore", {R(u8"－５")}, std::nullopt, true},
    // Another channel box is read as a number only.
    {"AnotherBoxHolds999", {Gr(u8"999"), R(u8"5")}, std::nullopt, false},
    {"AnotherBoxHoldsFiveMinus", {B(u8"5-"), R(u8"100")}, Rgb(100, 225, 5), false},
    {"AnotherBoxHolds999UntilCorrected", {Gr(u8"999"), R(u8"5"), Gr(u8"99")}, Rgb(5, 99, 30), false},
    {"AnotherBoxHolds999UntilRewritten", {Gr(u8"999"), D(u8"255")}, kRed, false},
    // The hexadecimal boxes: six digits once spaces and one leading "#" are gone.
    {"RgbHexOrange", {HexR(u8"#FF8000")}, 33023, false},
    {"ValueHexOrange", {HexB(u8"#FF8000")}, 16744448, false},
    {"RgbHexLowerCaseNoSign", {HexR(u8"1a2b3c")}, Rgb(0x1A, 0x2B, 0x3C), false},
    {"ValueHexLowerCaseNoSign", {HexB(u8"1a2b3c")}, 0x1A2B3C, false},
    {"RgbHexInnerSpace", {HexR(u8"1A 2B3C")}, Rgb(0x1A, 0x2B, 0x3C), false},
    {"ValueHexInnerFullWidthSpace", {HexB(u8"1A　2B3C")}, 0x1A2B3C, false},
    {"RgbHexLowerCaseWithSign", {HexR(u8"#ff8000")}, 33023, false},
    {"RgbHexBlack", {HexR(u8"000000")}, 0, false},
    {"ValueHexWhite", {HexB(u8"FFFFFF")}, 16777215, false},
    {"RgbHexEmpty", {HexR(u8"")}, std::nullopt, true},
    {"ValueHexEmpty", {HexB(u8"")}, std::nullopt, true},
    {"RgbHexSignAlone", {HexR(u8"#")}, std::nullopt, true},
    {"ValueHexFiveDigits", {HexB(u8"1A2B3")}, std::nullopt, true},
    {"RgbHexShortWithSign", {HexR(u8"#1A")}, std::nullopt, true},
    {"RgbHexTwoSigns", {HexR(u8"##1A2B3")}, std::nullopt, true},
    {"ValueHexSignAtTheEnd", {HexB(u8"1A2B3C#")}, std::nullopt, true},
    {"RgbHexSevenDigits", {HexR(u8"ABCDEF1")}, std::nullopt, true},
    {"ValueHexSevenDigits", {HexB(u8"ABCDEF1")}, std::nullopt, true},
    {"ValueHexNotADigit", {HexB(u8"1A2B3G")}, std::nullopt, true},
    {"RgbHexFullWidthDigits", {HexR(u8"１２３４５６")}, std::nullopt, true},
    {"ValueHexFullWidthSign", {HexB(u8"＃1A2B3")}, std::nullopt, true},
};

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Boxes, UserEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a valid text equal to the current colour ----------------------------------------

struct SameColourCase {
    const char* name;
    Step step;
    std::vector<std::string> nested;  // the handlers of the refresh's writes
};

void PrintTo(const SameColourCase& c, std::ostream* os) { *os << c.name; }

class SameColour : public MainWindowBoxes, public ::testing::WithParamInterface<SameColourCase> {};

// Entering the current colour must not be skipped as no change: the other forms are written again
// and their edit events are raised.
TEST_P(SameColour, StillRefreshesEveryOtherForm)
{
    const auto& c = GetParam();
    UserEnters(c.step.box, c.step.text);
    std::vector<std::string> nested;
    for (const auto& call : RecordedCalls()) {
        // A handler called with the flag set was raised by a write of the refresh. One called
        // without it comes from the user's edit and must belong to the box itself.
        if (call.updatingFlag) {
            nested.push_back(call.name);
        } else {
            EXPECT_EQ(call.name, Info(c.step.box).handler);
        }
    }
    // The order counts too, so this also pins the sequence in which the refresh writes the forms.
    EXPECT_EQ(nested, c.nested);
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), kStartColour);
}

// The start colour is red 176, green 225, blue 30, so 30 * 65536 + 225 * 256 + 176 = 2023856, or
// 0x1EE1B0. The texts spell it with a leading zero, in lower case, or with a sign added. The box
// that was edited is missing from its own list, and the red row also lacks green and blue.
const SameColourCase kSameColour[] = {
    {"Decimal", D(u8"02023856"),
     {"OnRedEdited", "OnGreenEdited", "OnBlueEdited", "OnRgbHexEdited", "OnValueHexEdited"}},
    {"Red", R(u8"176"), {"OnDecimalEdited", "OnRgbHexEdited", "OnValueHexEdited"}},
    {"RgbHex", HexR(u8"b0e11e"),
     {"OnDecimalEdited", "OnRedEdited", "OnGreenEdited", "OnBlueEdited", "OnValueHexEdited"}},
    {"ValueHex", HexB(u8"#1ee1b0"),
     {"OnDecimalEdited", "OnRedEdited", "OnGreenEdited", "OnBlueEdited", "OnRgbHexEdited"}},
};

INSTANTIATE_TEST_SUITE_P(Boxes, SameColour, ::testing::ValuesIn(kSameColour),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the balloon ---------------------------------------------------------------------

TEST_F(MainWindowBoxes, ANewRejectionMovesTheBalloon)
{
    UserEnters(编辑框_R, u8"-");
    ExpectBalloonAt(编辑框_R);
    // Without any input in between, the next rejection moves it.
    UserReplacesAll(Hwnd(编辑框_16B), W(u8"#12"));
    ExpectBalloonAt(编辑框_16B);
}

TEST_F(MainWindowBoxes, TheBalloonFollowsTheWindow)
{
    // With Left 100 and Top 120, the decimal box's offset of 105, 67 puts the expected point at
    // 205, 187.
    WriteUnitProperty(MainWindowItem, Property::Left, 100);
    WriteUnitProperty(MainWindowItem, Property::Top, 120);
    UserEnters(编辑框_10, u8"-1");
    ExpectBalloonAt(编辑框_10);
}

struct HidingCase {
    const char* name;
    UINT message;
    WPARAM wp;
    LPARAM lp;
    bool toTheBox;  // else to the window
    bool hides;
};

void PrintTo(const HidingCase& c, std::ostream* os) { *os << c.name; }

class BalloonHiding : public MainWindowBoxes, public ::testing::WithParamInterface<HidingCase> {};

TEST_P(BalloonHiding, KeyAndButtonPressesHideItMovesDoNot)
{
    const auto& c = GetParam();
    // 300 is above the channel limit of 255, so every row starts with a visible balloon.
    UserEnters(编辑框_G, u8"300");
    ASSERT_TRUE(Balloon(气球提示框1).visible);
    PostInputAndPump(c.toTheBox ? Hwnd(编辑框_G) : UnitHandle(MainWindowItem), c.message, c.wp, c.lp);
    EXPECT_EQ(Balloon(气球提示框1).visible, !c.hides);
    // A hidden balloon is not brought back by anything but a new rejection.
    PumpMessagesForTests();
    // Pumping once more catches a late message that would show the balloon again, or hide one that
    // should stay.
    EXPECT_EQ(Balloon(气球提示框1).visible, !c.hides);
}

// Client mouse messages carry window coordinates, while the wheel and the non-client ones carry
// screen coordinates. HTNOWHERE names no caption or border, so the default handling does not start
// a move or size loop that would block the test.
const HidingCase kHiding[] = {
    {"KeyDownInTheBox", WM_KEYDOWN, VK_SHIFT, 1, true, true},
    {"KeyDownOnTheWindow", WM_KEYDOWN, 'A', 1, false, true},
    {"LeftButton", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 120), false, true},
    {"RightButton", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, 120), false, true},
    {"MiddleButton", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(60, 120), false, true},
    {"DoubleClick", WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 120), false, true},
    {"NonClientButton", WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM(600, 500), false, true},
    {"Wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(600, 500), false, true},
    {"MouseMove", WM_MOUSEMOVE, 0, MAKELPARAM(60, 120), false, false},
    {"MouseMoveOverTheBox", WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), true, false},
    {"NonClientMouseMove", WM_NCMOUSEMOVE, HTNOWHERE, MAKELPARAM(600, 500), false, false},
    {"KeyUp", WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(1 | (3u << 30)), true, false},
};

INSTANTIATE_TEST_SUITE_P(Boxes, BalloonHiding, ::testing::ValuesIn(kHiding),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowBoxes, TypingThreeHundredOverASelection)
{
    const HWND edit = Hwnd(编辑框_R);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    // The whole text is selected, so the first digit replaces it. The colour then follows each
    // valid prefix, 3 and 30, before 300 is refused.
    UserPressesKey(edit, '3');
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), WithRed(3));
    UserPressesKey(edit, '0');
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), WithRed(30));
    EXPECT_FALSE(Balloon(气球提示框1).visible);
    UserPressesKey(edit, '0');
    EXPECT_EQ(ReadText(编辑框_R, Property::Content), "300");
    // The rejected text stays in the box while the preview keeps the last valid colour, so the two
    // disagree until the text is corrected.
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), WithRed(30));
    ExpectBalloonAt(编辑框_R);
    // Drops the calls made by the three digits, leaving only those of the backspace to be
    // compared.
    RecordedCalls().clear();
    UserPressesKey(edit, VK_BACK);
    EXPECT_FALSE(Balloon(气球提示框1).visible);
    EXPECT_EQ(ReadText(编辑框_R, Property::Content), "30");
    // The 30 that remains refreshes again, to the same colour.
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"OnRedEdited", "OnDecimalEdited", "OnRgbHexEdited",
                                                         "OnValueHexEdited"}));
    // Red 30, green 225 and blue 30 give 30 + 57600 + 1966080 = 2023710.
    EXPECT_EQ(ReadForms().decimal, std::to_string(WithRed(30)));
}

TEST_F(MainWindowBoxes, MinusThenFiveShowsTheBalloonTwice)
{
    const HWND edit = Hwnd(编辑框_B);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    // The numeric keypad's minus gives the character without depending on where the keyboard
    // layout puts it.
    UserPressesKey(edit, VK_SUBTRACT);
    EXPECT_EQ(ReadText(编辑框_B, Property::Content), "-");
    ExpectBalloonAt(编辑框_B);
    // The key's own press hides it before the character arrives.
    const UINT scan = ::MapVirtualKeyW('5', MAPVK_VK_TO_VSC);
    // Only the key press is posted; the pump turns it into the character 5. The press hides the
    // balloon, so the one checked below must have been raised anew by the text -5.
    PostInputAndPump(edit, WM_KEYDOWN, '5', 1 | (scan << 16));
    EXPECT_EQ(ReadText(编辑框_B, Property::Content), "-5");
    ExpectBalloonAt(编辑框_B);
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), kStartColour);
}

TEST_F(MainWindowBoxes, AColourTypedCharacterByCharacterIsRejectedUntilItsSixthDigit)
{
    const HWND edit = Hwnd(编辑框_16R);
    // An empty hexadecimal box is itself an error, unlike an empty decimal or channel box, so the
    // balloon is up before the first character.
    UserReplacesAll(edit, L"");
    ExpectBalloonAt(编辑框_16R);
    const std::wstring typed = L"#1A2B3C";
    for (std::size_t i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(i);
        // UserTypes delivers characters without key presses, so this stands in for the press that
        // hides the balloon before each character.
        PostInputAndPump(edit, WM_KEYDOWN, VK_SHIFT, 1);
        EXPECT_FALSE(Balloon(气球提示框1).visible) << "every key press hides it";
        UserTypes(edit, typed.substr(i, 1));
        // At index 5 the box holds #1A2B3, five digits and still rejected. The last index, 6,
        // brings the sixth digit and is checked after the loop.
        if (i + 1 < typed.size()) {
            ExpectBalloonAt(编辑框_16R);
            EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), kStartColour);
        }
    }
    EXPECT_FALSE(Balloon(气球提示框1).visible);
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), Rgb(0x1A, 0x2B, 0x3C));
}

// ---- what the user can type and paste ---------------------------------------------------

struct KeyCase {
    const char* name;
    UnitRef box;
    std::u8string_view before;
    std::u8string_view typed;  // one WM_CHAR each, at the end of the text
    std::u8string_view after;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TypedCharacters : public MainWindowBoxes, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TypedCharacters, AreFilteredAndLimitedByBox)
{
    const auto& c = GetParam();
    const HWND edit = Hwnd(c.box);
    // Sets the starting text without passing it through the typing filter, so only the characters
    // typed below are under test.
    UserReplacesAll(edit, W(c.before));
    ::SendMessageW(edit, EM_SETSEL, ::GetWindowTextLengthW(edit), ::GetWindowTextLengthW(edit));
    UserTypes(edit, W(c.typed));
    EXPECT_EQ(ReadText(c.box, Property::Content), G(c.after));
}

// The limits are 3 bytes for a channel box, 8 for the decimal box and 7 for a hexadecimal one. A
// full-width digit takes two: behind #FF80 it makes 7 and fits, behind #FF800 it would make 8 and
// is dropped. In the red row ２ would fit behind 1, so there it is the filter that drops it.
const KeyCase kTypedCharacters[] = {
    {"RedLetterDropped", 编辑框_R, u8"", u8"a", u8""},
    {"RedDigitAndMinusPass", 编辑框_R, u8"", u8"5-", u8"5-"},
    {"RedBackspacePasses", 编辑框_R, u8"5-", u8"\b", u8"5"},
    {"RedSignsAndSpacesDropped", 编辑框_R, u8"1", u8"+ .", u8"1"},
    {"RedFullWidthDigitDropped", 编辑框_R, u8"1", u8"２", u8"1"},
    {"RedFourthDigitDropped", 编辑框_R, u8"123", u8"4", u8"123"},
    {"DecimalFilters", 编辑框_10, u8"", u8"1a-b2", u8"1-2"},
    {"DecimalNinthDigitDropped", 编辑框_10, u8"12345678", u8"9", u8"12345678"},
    {"HexTakesLetters", 编辑框_16R, u8"", u8"#ab", u8"#ab"},
    {"HexEighthByteDropped", 编辑框_16R, u8"#FF8000", u8"A", u8"#FF8000"},
    {"HexDoubleByteOverTheLimitDropped", 编辑框_16B, u8"#FF800", u8"１", u8"#FF800"},
    {"HexDoubleByteWithinTheLimit", 编辑框_16B, u8"#FF80", u8"１", u8"#FF80１"},
};

INSTANTIATE_TEST_SUITE_P(Boxes, TypedCharacters, ::testing::ValuesIn(kTypedCharacters),
                         [](const auto& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    UnitRef box;
    std::u8string_view clipboard;
    std::u8string_view after;
    // Defaulted, so only the rows that paste through the menu need to name it.
    bool fromTheMenu = false;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PastedText : public MainWindowBoxes, public ::testing::WithParamInterface<PasteCase> {};

// Both ways of pasting must obey the same limit. The selection covers the whole text first, so the
// old content takes no room away from the pasted one.
TEST_P(PastedText, IsCutToTheBoxLimitInBytes)
{
    const auto& c = GetParam();
    const HWND edit = Hwnd(c.box);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    if (c.fromTheMenu)
        UserPastesFromTheMenu(edit, W(c.clipboard));
    else
        UserPastes(edit, W(c.clipboard));
    EXPECT_EQ(ReadText(c.box, Property::Content), G(c.after));
}

// A cut never leaves half a character: １２ is four bytes, and a limit of three keeps only １.
// Likewise ＃１２３ is eight bytes, and a limit of seven keeps three characters, six bytes. Pasted
// letters are not filtered as typed ones are.
const PasteCase kPastes[] = {
    {"RedSixDigits", 编辑框_R, u8"123456", u8"123"},
    {"RedLettersUnfiltered", 编辑框_R, u8"ab", u8"ab"},
    {"RedFullWidthCutWhole", 编辑框_R, u8"１２", u8"１"},
    {"DecimalNineDigits", 编辑框_10, u8"123456789", u8"12345678"},
    {"HexTooLong", 编辑框_16B, u8"#FF8000FF", u8"#FF8000"},
    {"FromTheMenu", 编辑框_G, u8"123456", u8"123", true},
    {"FromTheMenuDoubleByte", 编辑框_16R, u8"＃１２３", u8"＃１２", true},
};

INSTANTIATE_TEST_SUITE_P(Boxes, PastedText, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit handler must judge the text after the cut. #FF8000FF becomes a valid colour, while
// 987654321 becomes 98765432, still above 16777215, and raises the balloon.
TEST_F(MainWindowBoxes, APasteCutToTheLimitIsStillChecked)
{
    ::SendMessageW(Hwnd(编辑框_16B), EM_SETSEL, 0, -1);
    UserPastes(Hwnd(编辑框_16B), W(u8"#FF8000FF"));
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), 0xFF8000);
    ::SendMessageW(Hwnd(编辑框_10), EM_SETSEL, 0, -1);
    UserPastes(Hwnd(编辑框_10), W(u8"987654321"));
    EXPECT_EQ(ReadText(编辑框_10, Property::Content), "98765432");
    ExpectBalloonAt(编辑框_10);
}

// ---- losing the focus --------------------------------------------------------------------

struct FocusLossCase {
    const char* name;
    UnitRef box;
    std::u8string_view entered;
    std::u8string_view after;
    std::int32_t colourAfter;
};

void PrintTo(const FocusLossCase& c, std::ostream* os) { *os << c.name; }

class FocusLeavesABox : public MainWindowBoxes, public ::testing::WithParamInterface<FocusLossCase> {};

TEST_P(FocusLeavesABox, RewritesAChannelBoxAndRaisesItsEvent)
{
    const auto& c = GetParam();
    const HWND edit = Hwnd(c.box);
    ::SetFocus(edit);
    UserReplacesAll(edit, W(c.entered));
    // Forgets the events of the entry itself, so the count below covers only what the loss of
    // focus raises.
    RecordedCalls().clear();
    ::SetFocus(Hwnd(标签_预览));
    EXPECT_EQ(ReadText(c.box, Property::Content), G(c.after));
    std::size_t ownEvents = 0;
    for (const auto& call : RecordedCalls())
        if (call.name == Info(c.box).handler) ++ownEvents;
    // An event is due only when the rewrite changes the text. 42 is already in its final form and
    // raises none; 007 becomes 7 and raises exactly one.
    EXPECT_EQ(ownEvents, c.entered == c.after ? 0u : 1u);
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), c.colourAfter);
}

// A channel box is rewritten as its number, with zero written as empty text. A lone minus reads as
// zero, so the rejected entry turns into an empty box and the colour moves to red 0. The decimal
// box keeps its text, and a minus there leaves the colour as it was.
const FocusLossCase kFocusLoss[] = {
    {"LeadingZeros", 编辑框_R, u8"007", u8"7", WithRed(7)},
    {"TrailingLetters", 编辑框_G, u8"12ab", u8"12", Rgb(176, 12, 30)},
    {"LoneMinusBecomesZero", 编辑框_R, u8"-", u8"", WithRed(0)},
    {"ZeroBecomesEmpty", 编辑框_B, u8"0", u8"", Rgb(176, 225, 0)},
    {"PlainNumberStays", 编辑框_R, u8"42", u8"42", WithRed(42)},
    {"DecimalBoxIsNotRewritten", 编辑框_10, u8"007", u8"007", 7},
    {"DecimalBoxKeepsAMinus", 编辑框_10, u8"-", u8"-", kStartColour},
};

INSTANTIATE_TEST_SUITE_P(Boxes, FocusLeavesABox, ::testing::ValuesIn(kFocusLoss),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
