// The refresh on MainWindow's own template, its handlers replaced by
// recorders: which writes it makes in which order for each source, that the
// events of its writes run nested with UpdatingFlag up, and that a slider
// raises only when its position changes.
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives RefreshRepresentations against a started main window and compares both the recorded
// handler calls and the contents of the units with expected forms. The shared fixture starts the
// window, keeps the forms as the template left them and empties the record, so that a test sees
// only what its own refresh did. Three parameterised suites build on it: one varies the source,
// one the channels that change, one the colour. PreviewColour serves as the probe of the first
// suite, so each recorded call also carries the preview's colour at that moment.
std::string PreviewColour() { return std::to_string(ReadInteger(标签_预览, Property::BackColour)); }

class RefreshWithRecorders : public ::testing::Test {
protected:
    void SetUp() override
    {
        handlers_ = RecordingHandlers(MainWindowHandlers(), /*passThrough=*/false);
        const std::string json = MainWindowTemplateJson();
        StartWindow({&json, 1}, handlers_, MainWindow);
        // The forms before any refresh are the baseline: a unit that a refresh leaves out must
        // still hold these values afterwards. The record is emptied last, so events raised while
        // the window started are not counted.
        templateForms_ = ReadForms();
        RecordedCalls().clear();
    }
    void TearDown() override { ResetRunTimeForTests(); }

    std::vector<HandlerBinding> handlers_;
    Forms templateForms_;
};

// The order is part of the expectation, since the recorded names are compared with it as a
// sequence. It also serves as an index: newValueOf in the test below must list its values in the
// same order. The preview has no entry because writing it adds no name to the record.
const std::vector<std::string> kEveryWriteRaises = {
    "OnDecimalEdited",  "OnRedEdited",        "OnGreenEdited",     "OnBlueEdited",   "OnRedSliderMoved",
    "OnGreenSliderMoved", "OnBlueSliderMoved", "OnRgbHexEdited",    "OnValueHexEdited",
};

struct SourceCase {
    const char* name;
    UpdateSource source;
    // The handlers of the units that the source owns, which must not run because the refresh
    // leaves those units alone. It is empty for SourceNone, where everything is written, and for
    // SourcePreview, whose unit has no handler in the list.
    std::vector<std::string> skippedHandlers;
};

// GoogleTest finds this overload through the type's namespace and prints the short name instead of
// the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class RefreshSource : public RefreshWithRecorders, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(RefreshSource, WritesEveryFormButTheSourcesInRowOrderWithTheFlagUp)
{
    const auto& c = GetParam();
    // Since a slider raises only on a change, a channel equal to the template's 255 would drop its
    // slider event from the record and break the expected list.
    constexpr std::int32_t colour = 0x1EE1B0;  // 176, 225, 30: every bar moves from 255
    SetRecordingProbe(PreviewColour);
    RefreshRepresentations(c.source, colour);
    EXPECT_EQ(UpdatingFlag, 0);

    std::vector<std::string> expected;
    // Filtering keeps the order. For SourceChannelBoxes three of the nine names go, and the
    // decimal box, the sliders and the two hexadecimal boxes remain in sequence.
    for (const auto& name : kEveryWriteRaises)
        if (std::find(c.skippedHandlers.begin(), c.skippedHandlers.end(), name) == c.skippedHandlers.end())
            expected.push_back(name);
    EXPECT_EQ(RecordedNames(), expected);

    const Forms want = FormsOf(colour);
    // Parallel to kEveryWriteRaises: index 4 is OnRedSliderMoved there and bar1 here, so that call
    // must have seen "176".
    const std::string newValueOf[] = {want.decimal, want.red, want.green, want.blue, std::to_string(want.bar1),
                                      std::to_string(want.bar2), std::to_string(want.bar3), want.rgbHex,
                                      want.valueHex};
    // The preview is row 1: every nested handler already sees it, unless the
    // preview is the source.
    const std::string previewSeen = std::to_string(c.source == SourcePreview ? templateForms_.preview : colour);
    for (const auto& call : RecordedCalls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.updatingFlag, 1);
        const auto at = std::find(kEveryWriteRaises.begin(), kEveryWriteRaises.end(), call.name);
        // Must be fatal: for an unknown name the index below would be 9, one past the last entry
        // of newValueOf.
        ASSERT_NE(at, kEveryWriteRaises.end());
        EXPECT_EQ(call.unitValue, newValueOf[at - kEveryWriteRaises.begin()]) << "the event runs after the write";
        EXPECT_EQ(call.probe, previewSeen);
    }

    // Begins with every form of the new colour, then puts back the template's value for whatever
    // the source owns, because the refresh must not write to the unit the change came from.
    Forms expectForms = want;
    const Forms& old = templateForms_;
    if (c.source == SourcePreview) expectForms.preview = old.preview;
    if (c.source == SourceDecimalBox) expectForms.decimal = old.decimal;
    if (c.source == SourceChannelBoxes) {
        expectForms.red = old.red;
        expectForms.green = old.green;
        expectForms.blue = old.blue;
    }
    if (c.source == SourceSliders) {
        expectForms.bar1 = old.bar1;
        expectForms.bar2 = old.bar2;
        expectForms.bar3 = old.bar3;
    }
    if (c.source == SourceRgbHexBox) expectForms.rgbHex = old.rgbHex;
    if (c.source == SourceValueHexBox) expectForms.valueHex = old.valueHex;
    // The recorders stand in for the slider handlers, so no swatch is painted.
    expectForms.swatchRed = old.swatchRed;
    expectForms.swatchGreen = old.swatchGreen;
    expectForms.swatchBlue = old.swatchBlue;
    EXPECT_EQ(ReadForms(), expectForms);
}

const SourceCase kSources[] = {
    {"SourceNone", SourceNone, {}},
    {"SourcePreview", SourcePreview, {}},
    {"SourceDecimalBox", SourceDecimalBox, {"OnDecimalEdited"}},
    {"SourceChannelBoxes", SourceChannelBoxes, {"OnRedEdited", "OnGreenEdited", "OnBlueEdited"}},
    {"SourceSliders", SourceSliders, {"OnRedSliderMoved", "OnGreenSliderMoved", "OnBlueSliderMoved"}},
    {"SourceRgbHexBox", SourceRgbHexBox, {"OnRgbHexEdited"}},
    {"SourceValueHexBox", SourceValueHexBox, {"OnValueHexEdited"}},
};

INSTANTIATE_TEST_SUITE_P(Refresh, RefreshSource, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshWithRecorders, TheCurrentColourAgainRaisesSixContentChangedAndNoPositionChanged)
{
    // Brings all units to the colour first. The second refresh then writes identical values: the
    // six text boxes raise again, while the three sliders stay silent because their positions do
    // not move.
    RefreshRepresentations(SourceNone, 0x1EE1B0);
    RecordedCalls().clear();
    RefreshRepresentations(SourceNone, 0x1EE1B0);
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"OnDecimalEdited", "OnRedEdited", "OnGreenEdited",
                                                         "OnBlueEdited", "OnRgbHexEdited", "OnValueHexEdited"}));
    for (const auto& call : RecordedCalls()) EXPECT_EQ(call.updatingFlag, 1) << call.name;
}

struct ChannelChangeCase {
    const char* name;
    std::int32_t to;
    std::vector<std::string> sliderEvents;
};

void PrintTo(const ChannelChangeCase& c, std::ostream* os) { *os << c.name; }

class RefreshChannelChange : public RefreshWithRecorders, public ::testing::WithParamInterface<ChannelChangeCase> {};

TEST_P(RefreshChannelChange, RaisesPositionChangedOfTheChangedChannelsOnly)
{
    const auto& c = GetParam();
    // A known start, 30 * 65536 + 225 * 256 + 176 = 2023856, so that the slider events of the
    // second refresh depend only on how the case's colour differs from it.
    RefreshRepresentations(SourceNone, Rgb(176, 225, 30));
    RecordedCalls().clear();
    RefreshRepresentations(SourceNone, c.to);
    std::vector<std::string> sliders;
    for (const auto& name : RecordedNames())
        if (name.find("Slider") != std::string::npos) sliders.push_back(name);
    EXPECT_EQ(sliders, c.sliderEvents);
    // The six text boxes raise whichever channels changed, so RedAndBlue gives 6 + 2 = 8 calls.
    // The total also catches an extra event that the name filter would pass over.
    EXPECT_EQ(RecordedCalls().size(), 6 + c.sliderEvents.size());
}

// RedOnly goes from 176 to 177, so a move by a single position already has to raise. The other
// cases reach the ends of the range, 0 and 255.
const ChannelChangeCase kChannelChanges[] = {
    {"RedOnly", Rgb(177, 225, 30), {"OnRedSliderMoved"}},
    {"GreenOnly", Rgb(176, 0, 30), {"OnGreenSliderMoved"}},
    {"BlueOnly", Rgb(176, 225, 255), {"OnBlueSliderMoved"}},
    {"RedAndBlue", Rgb(0, 225, 31), {"OnRedSliderMoved", "OnBlueSliderMoved"}},
};

INSTANTIATE_TEST_SUITE_P(Refresh, RefreshChannelChange, ::testing::ValuesIn(kChannelChanges),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoundaryCase {
    const char* name;
    std::int32_t colour;
    Forms forms;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class RefreshForms : public RefreshWithRecorders, public ::testing::WithParamInterface<BoundaryCase> {};

// The texts written out in full, so that the forms' own rules (no leading
// zeros, two digits a channel, the digit order of each hexadecimal box) are
// checked against the behaviour rather than against a helper.
TEST_P(RefreshForms, WritesTheTextsOfTheColour)
{
    const auto& c = GetParam();
    RefreshRepresentations(SourceNone, c.colour);
    Forms got = ReadForms();
    // Copying the expected swatches into the result takes them out of the comparison, so the zeros
    // at the end of each table row are never checked.
    got.swatchRed = c.forms.swatchRed;  // recorders paint no swatch
    got.swatchGreen = c.forms.swatchGreen;
    got.swatchBlue = c.forms.swatchBlue;
    EXPECT_EQ(got, c.forms);
}

// Red is the low byte of a colour value. 255 is therefore pure red, written "#FF0000" in the
// red-first box and "#0000FF" in the box that shows the value itself. GreenEight, 8 * 256 = 2048,
// shows the padding: "8" in the channel box but "08" inside both hexadecimal texts.
const BoundaryCase kBoundaries[] = {
    {"Black", 0, {0, "0", "0", "0", "0", 0, 0, 0, "#000000", "#000000", 0, 0, 0}},
    {"White", 16777215, {16777215, "16777215", "255", "255", "255", 255, 255, 255, "#FFFFFF", "#FFFFFF", 0, 0, 0}},
    {"Red", 255, {255, "255", "255", "0", "0", 255, 0, 0, "#FF0000", "#0000FF", 0, 0, 0}},
    {"GreenEight", 8 * 256, {2048, "2048", "0", "8", "0", 0, 8, 0, "#000800", "#000800", 0, 0, 0}},
    {"StartColour", 0x1EE1B0, {2023856, "2023856", "176", "225", "30", 176, 225, 30, "#B0E11E", "#1EE1B0", 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Refresh, RefreshForms, ::testing::ValuesIn(kBoundaries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
