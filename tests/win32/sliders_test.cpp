// The three channel sliders of MainWindow with the program's handlers: the
// keys, a click on the track, a drag past the ends, and the channel swatches
// that follow the bars whoever moves them.
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {


// Groups what shows one channel: its bar, its number box and its swatch. The shift is the bit
// place of the channel's byte, and the handler name is what CallsOf looks for among the recorded
// calls.
struct BarInfo {
    UnitRef bar;
    UnitRef box;
    UnitRef swatch;
    const char* handler;
    int shift;  // of the channel in a colour value
};

// Red sits in the lowest byte of a colour value and blue in the highest of the three. The start
// colour 0x1EE1B0 therefore reads as red 0xB0 = 176, green 0xE1 = 225 and blue 0x1E = 30.
const BarInfo kRed{多能条1, 编辑框_R, 图片框_R色, "OnRedSliderMoved", 0};
const BarInfo kGreen{多能条2, 编辑框_G, 图片框_G色, "OnGreenSliderMoved", 8};
const BarInfo kBlue{多能条3, 编辑框_B, 图片框_B色, "OnBlueSliderMoved", 16};

class MainWindowSliders : public MainWindowTest {
protected:

    // Posts the key and pumps, so its effects are in place when the call returns. The 1 is the
    // repeat count in the low word of the key message.
    static void PressKey(const BarInfo& b, UINT vk) { PostInputAndPump(Hwnd(b.bar), WM_KEYDOWN, vk, 1); }

    static std::size_t CallsOf(const char* handler)
    {
        std::size_t n = 0;
        for (const auto& c : RecordedCalls())
            if (c.name == handler) ++n;
        return n;
    }

    // The forms all agree with the bars (no form was the user's).
    static void ExpectFormsFollow(std::int32_t colour)
    {
        // Compares each form with the values computed from the colour alone. The flag must be back
        // at 0 too, or the refresh has not been closed properly.
        EXPECT_EQ(ReadForms(), FormsOf(colour));
        EXPECT_EQ(UpdatingFlag, 0);
    }
};

std::int32_t WithChannel(std::int32_t colour, const BarInfo& b, std::int32_t v)
{
    // Clears the channel's byte, then puts v there: 226 for green in 0x1EE1B0 gives 0x1E00B0, then
    // 0x1EE2B0. v must lie in 0 to 255, since higher bits would spill into the next channel.
    return (colour & ~(0xFF << b.shift)) | (v << b.shift);
}

// ---- keys ------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    const BarInfo* bar;
    std::int32_t from;
    UINT vk;
    std::int32_t to;
};

// GoogleTest finds this by argument type and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SliderKeys : public MainWindowSliders, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SliderKeys, StepAndClampAndRaiseOnlyOnChange)
{
    const auto& c = GetParam();
    const std::int32_t before = WithChannel(kStartColour, *c.bar, c.from);
    // Puts the bar at the starting position. This refresh raises recorded events of its own, so
    // the list is cleared after it and before the key.
    RefreshRepresentations(SourceNone, before);
    RecordedCalls().clear();
    PressKey(*c.bar, c.vk);
    EXPECT_EQ(ReadInteger(c.bar->bar, Property::Position), c.to);
    // A key that leaves the position as it was must raise no event; a real step raises exactly
    // one, even when it is cut short by an end.
    EXPECT_EQ(CallsOf(c.bar->handler), c.from == c.to ? 0u : 1u);
    if (c.from == c.to) {
        EXPECT_TRUE(RecordedCalls().empty()) << "nothing raised at an end";
    }
    ExpectFormsFollow(WithChannel(kStartColour, *c.bar, c.to));
}

// Arrows step by 1 and page keys by 10, with Down and Page Down counting up. A step past an end is
// clamped: 250 + 10 stops at 255 and 5 - 10 stops at 0.
const KeyCase kKeys[] = {
    {"RightStepsUp", &kRed, 176, VK_RIGHT, 177},
    {"LeftStepsDown", &kRed, 176, VK_LEFT, 175},
    {"DownStepsUp", &kGreen, 225, VK_DOWN, 226},
    {"UpStepsDown", &kGreen, 225, VK_UP, 224},
    {"PageDownStepsTenUp", &kBlue, 30, VK_NEXT, 40},
    {"PageUpStepsTenDown", &kBlue, 30, VK_PRIOR, 20},
    {"HomeGoesToZero", &kRed, 176, VK_HOME, 0},
    {"EndGoesTo255", &kRed, 176, VK_END, 255},
    {"RightAtTheEnd", &kRed, 255, VK_RIGHT, 255},
    {"LeftAtZero", &kGreen, 0, VK_LEFT, 0},
    {"PageDownClamps", &kBlue, 250, VK_NEXT, 255},
    {"PageUpClamps", &kBlue, 5, VK_PRIOR, 0},
    {"PageDownAtTheEnd", &kRed, 255, VK_NEXT, 255},
    {"HomeAtZero", &kGreen, 0, VK_HOME, 0},
    {"EndAtTheEnd", &kBlue, 255, VK_END, 255},
};

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Sliders, SliderKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the swatches ------------------------------------------------------------------------

struct SwatchCase {
    const char* name;
    const BarInfo* bar;
    std::int32_t others;  // the colour the other channels come from
    std::int32_t position;
    std::int32_t swatch;
};

void PrintTo(const SwatchCase& c, std::ostream* os) { *os << c.name; }

class ChannelSwatch : public MainWindowSliders, public ::testing::WithParamInterface<SwatchCase> {};

// The user puts the bar there with the keys: Home, then tens and ones.
TEST_P(ChannelSwatch, ShowsThePureChannelWhateverTheOthersAre)
{
    const auto& c = GetParam();
    RefreshRepresentations(SourceNone, c.others);
    // Home gives a known origin whatever the bar held. 128 then takes twelve Page Downs and eight
    // Rights, and 255 takes twenty-five and five.
    PressKey(*c.bar, VK_HOME);
    for (int i = 0; i < c.position / 10; ++i) PressKey(*c.bar, VK_NEXT);
    for (int i = 0; i < c.position % 10; ++i) PressKey(*c.bar, VK_RIGHT);
    // Stops here if the keys missed the target, because the swatch and form checks below would
    // then fail for the wrong reason.
    ASSERT_EQ(ReadInteger(c.bar->bar, Property::Position), c.position);
    EXPECT_EQ(ReadInteger(c.bar->swatch, Property::BackColour), c.swatch);
    ExpectFormsFollow(WithChannel(c.others, *c.bar, c.position));
}

// The expected swatch holds only the bar's own byte: 128 in red is 0x000080, 255 in green is
// 0x00FF00 and 50 in blue is 0x320000. The three red rows at 128 differ only in the other
// channels.
const SwatchCase kSwatches[] = {
    {"RedAtZeroIsBlack", &kRed, 0xFFFFFF, 0, 0},
    {"GreenAtZeroIsBlack", &kGreen, 0x1EE1B0, 0, 0},
    {"BlueAtZeroIsBlack", &kBlue, 0x808080, 0, 0},
    {"RedAt128OverBlack", &kRed, 0x000000, 128, 0x000080},
    {"RedAt128OverWhite", &kRed, 0xFFFFFF, 128, 0x000080},
    {"RedAt128OverTheStartColour", &kRed, 0x1EE1B0, 128, 0x000080},
    {"GreenAt255", &kGreen, 0x1E00B0, 255, 0x00FF00},
    {"BlueAt50", &kBlue, 0x00FF00, 50, 50 * 65536},
};

INSTANTIATE_TEST_SUITE_P(Sliders, ChannelSwatch, ::testing::ValuesIn(kSwatches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowSliders, FiftyTypedIntoTheBlueBoxMovesTheBlueBarInsideTheRefreshAndRepaintsOnlyItsSwatch)
{
    UserReplacesAll(Hwnd(编辑框_B), L"50");
    const auto& calls = RecordedCalls();
    // The order is part of the check. No red or green handler appears: a refresh that starts from
    // the blue box raises nothing for those boxes, and their bars do not move.
    ASSERT_EQ(RecordedNames(), (std::vector<std::string>{"OnBlueEdited", "OnDecimalEdited", "OnBlueSliderMoved",
                                                         "OnRgbHexEdited", "OnValueHexEdited"}));
    EXPECT_EQ(calls[2].updatingFlag, 1) << "the bar moved inside the refresh";
    EXPECT_EQ(calls[2].unitValue, "50");
    EXPECT_EQ(ReadInteger(多能条3, Property::Position), 50);
    EXPECT_EQ(ReadInteger(图片框_B色, Property::BackColour), 50 * 65536);
    EXPECT_EQ(ReadInteger(图片框_R色, Property::BackColour), 176);
    EXPECT_EQ(ReadInteger(图片框_G色, Property::BackColour), 225 * 256);
    EXPECT_EQ(ReadText(编辑框_B, Property::Content), "50");
    EXPECT_EQ(ReadInteger(标签_预览, Property::BackColour), Rgb(176, 225, 50));
}

TEST_F(MainWindowSliders, AProgramWriteOfAPositionActsAsAMove)
{
    // 300 is clamped to 255 before the handler sees it. The refresh that follows raises the edit
    // events of all three boxes, although red and blue keep their numbers, but no event from the
    // other two bars.
    WriteUnitProperty(多能条2, Property::Position, 300);
    EXPECT_EQ(ReadInteger(多能条2, Property::Position), 255);
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"OnGreenSliderMoved", "OnDecimalEdited", "OnRedEdited",
                                                         "OnGreenEdited", "OnBlueEdited", "OnRgbHexEdited",
                                                         "OnValueHexEdited"}));
    ExpectFormsFollow(Rgb(176, 255, 30));
}

// ---- the mouse -----------------------------------------------------------------------------

// The bar is 120 pixels wide and its thumb picture 11; the thumb's middle
// travels from 5.5 to 114.5 over the positions 0 to 255.
double ThumbMiddle(std::int32_t position) { return 5.5 + position * (120.0 - 11.0) / 255.0; }

void Click(const BarInfo& b, int x)
{
    // The messages are sent, not posted, so both are handled before the caller reads the position.
    // Press and release share one point with no move between them, which keeps this a click and
    // not a drag.
    const HWND h = Hwnd(b.bar);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 8));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, 8));
}

class TrackClick : public MainWindowSliders, public ::testing::WithParamInterface<int> {};

TEST_P(TrackClick, PutsTheThumbsMiddleAtThePoint)
{
    const int x = GetParam();
    Click(kRed, x);
    const std::int32_t p = ReadInteger(多能条1, Property::Position);
    // Points left of 5.5 or right of 114.5 lie beyond the reach of the thumb's middle, so they
    // must give exactly 0 or 255.
    if (x <= 5) {
        EXPECT_EQ(p, 0);
    } else if (x >= 115) {
        EXPECT_EQ(p, 255);
    } else {
        // One position is 109 / 255, about 0.43 pixels, so several positions fit one point. The
        // test allows a pixel either way instead of fixing the rounding.
        EXPECT_LE(std::abs(ThumbMiddle(p) - x), 1.0) << "position " << p;
    }
    EXPECT_EQ(CallsOf("OnRedSliderMoved"), p == 176 ? 0u : 1u);
    ExpectFormsFollow(WithChannel(kStartColour, kRed, p));
    EXPECT_EQ(::GetFocus(), Hwnd(多能条1));
}

// 176 puts the thumb over 75..85, so none of these is a click on the thumb.
INSTANTIATE_TEST_SUITE_P(Sliders, TrackClick, ::testing::Values(0, 3, 5, 6, 30, 60, 70, 92, 113, 114, 115, 119),
                         [](const auto& info) { return "X" + std::to_string(info.param); });

TEST_F(MainWindowSliders, AClickOnTheThumbDoesNotMoveIt)
{
    // The middle for 176 is 5.5 + 75.2 = 80.7, cut to pixel 80, well inside the thumb.
    Click(kRed, static_cast<int>(ThumbMiddle(176)));
    EXPECT_EQ(ReadInteger(多能条1, Property::Position), 176);
    EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(MainWindowSliders, DraggingPastEitherEndStopsThereAndThenRaisesNothing)
{
    const HWND h = Hwnd(多能条3);
    // The thumb's middle at 30 is about 18.3, so the press lands on pixel 18 and takes hold of the
    // thumb.
    const int grab = static_cast<int>(ThumbMiddle(30));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab, 8));
    EXPECT_TRUE(RecordedCalls().empty()) << "grabbing the thumb moves nothing";

    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab + 10, 8));
    const std::int32_t moved = ReadInteger(多能条3, Property::Position);
    // Ten pixels are worth about 23 positions. Only the direction is fixed here; the checks below
    // use the position actually reached.
    EXPECT_GT(moved, 30);
    EXPECT_EQ(ReadText(编辑框_B, Property::Content), std::to_string(moved)) << "the forms follow the thumb";
    EXPECT_EQ(ReadInteger(图片框_B色, Property::BackColour), moved * 65536);

    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 8));
    EXPECT_EQ(ReadInteger(多能条3, Property::Position), 255);
    // Drops the events of the move to 255, so that anything recorded next comes from dragging
    // further out.
    RecordedCalls().clear();
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(600, 8));
    EXPECT_TRUE(RecordedCalls().empty());

    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-50), 8));
    // -50 travels as the 16-bit 0xFFCE and has to be read back as signed. Taken as unsigned it
    // would be 65486, and the bar would stay at 255.
    EXPECT_EQ(ReadInteger(多能条3, Property::Position), 0);
    // The jump from 255 to 0 is one move and raises one event, not one for each position passed.
    EXPECT_EQ(CallsOf("OnBlueSliderMoved"), 1u);
    RecordedCalls().clear();
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-100), 8));
    EXPECT_TRUE(RecordedCalls().empty());

    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-100), 8));
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(100, 8));
    // The last move comes after the release and without a button, so it must not bring the thumb
    // along.
    EXPECT_EQ(ReadInteger(多能条3, Property::Position), 0) << "released, the thumb stays";
    ExpectFormsFollow(Rgb(176, 225, 0));
}

}  // namespace
