// The nine history swatches on MainWindow's own template with the real
// handlers, driven by mouse messages: the fill order and frames of preview
// clicks, right-click stores, recalls into every form; the tag lookup on a
// small template of its own; a label's frame switch and the swatches' pointer.
#include "support.h"

#include "mainwindow/history.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Swatch {
    UnitRef unit;
    std::int32_t templateColour;
};

// In reading order: Tag "1" to "9".
const Swatch kSwatches[] = {
    {标签_预览1, 0x0080FF}, {标签_预览2, 0x80FF00}, {标签_预览3, 0xFF8000},
    {标签_预览6, 0xFF00FF}, {标签_预览5, 0x00FFFF}, {标签_预览4, 0x00FF80},
    {标签_预览9, 0xFF0080}, {标签_预览8, 0xFF8080}, {标签_预览7, 0x8000FF},
};

void LeftClick(UnitRef unit)
{
    const HWND h = Hwnd(unit);
    PostInputAndPump(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5));
    PostInputAndPump(h, WM_LBUTTONUP, 0, MAKELPARAM(4, 5));
}

void RightClick(UnitRef unit)
{
    const HWND h = Hwnd(unit);
    PostInputAndPump(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 5));
    PostInputAndPump(h, WM_RBUTTONUP, 0, MAKELPARAM(4, 5));
}

std::int32_t ColourOf(UnitRef u) { return ReadInteger(u, Property::BackColour); }
std::int32_t BorderOf(UnitRef u) { return ReadInteger(u, Property::Border); }

class HistorySwatches : public MainWindowTest {
protected:
    void SetUp() override
    {
        HistorySlot = 0;  // as at the program's start
        MainWindowTest::SetUp();
    }
};

TEST_F(HistorySwatches, PreviewClicksFillInReadingOrderAndEachWriteSwitchesTheFrame)
{
    for (const auto& s : kSwatches) ASSERT_EQ(BorderOf(s.unit), 3);
    // Eleven clicks, each with a colour of its own: the tenth and eleventh
    // come round to the first two swatches again.
    for (int click = 1; click <= 11; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        const std::int32_t colour = Rgb(click * 20, 255 - click, click);
        RefreshRepresentations(SourceNone, colour);
        RecordedCalls().clear();
        LeftClick(标签_预览);
        EXPECT_EQ(RecordedNames(), std::vector<std::string>{"StoreInNextHistorySlot"});
        EXPECT_EQ(HistorySlot, (click - 1) % 9 + 1);
        const Swatch& written = kSwatches[(click - 1) % 9];
        EXPECT_EQ(ColourOf(written.unit), colour);
        EXPECT_EQ(BorderOf(written.unit), click <= 9 ? 5 : 3) << "odd writes the line, even the sunken edge";
        EXPECT_EQ(ReadForms(), FormsOf(colour)) << "a store leaves the current colour and the forms alone";
        // The swatches still waiting in this pass are untouched.
        for (int later = click; later < 9; ++later) {
            EXPECT_EQ(ColourOf(kSwatches[later].unit), kSwatches[later].templateColour);
            EXPECT_EQ(BorderOf(kSwatches[later].unit), 3);
        }
    }
    for (int i = 2; i < 9; ++i) EXPECT_EQ(BorderOf(kSwatches[i].unit), 5) << "swatch " << i + 1;
}

TEST_F(HistorySwatches, AStoreOverTheSameColourStillSwitchesTheFrame)
{
    RefreshRepresentations(SourceNone, 0x0080FF);  // what 标签_预览1 holds already
    LeftClick(标签_预览);
    EXPECT_EQ(BorderOf(标签_预览1), 5);
    EXPECT_EQ(ColourOf(标签_预览1), 0x0080FF);
}

TEST_F(HistorySwatches, RightClickStoresIntoThatSwatchAndKeepsTheTurnAndEveryFrame)
{
    LeftClick(标签_预览);  // swatch 1, start colour
    const std::int32_t stored = Rgb(1, 2, 3);
    RefreshRepresentations(SourceNone, stored);
    RecordedCalls().clear();
    RightClick(标签_预览2);  // the next in turn
    RightClick(标签_预览7);  // the last in reading order
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"StoreInSwatch_预览2", "StoreInSwatch_预览7"}));
    EXPECT_EQ(ColourOf(标签_预览2), stored);
    EXPECT_EQ(ColourOf(标签_预览7), stored);
    EXPECT_EQ(HistorySlot, 1);
    for (const auto& s : kSwatches) EXPECT_EQ(BorderOf(s.unit), s.unit == 标签_预览1 ? 5 : 3);
    EXPECT_EQ(ColourOf(标签_预览1), kStartColour);

    // The next preview click goes to swatch 2 all the same, over the stored colour.
    RefreshRepresentations(SourceNone, Rgb(9, 9, 9));
    LeftClick(标签_预览);
    EXPECT_EQ(ColourOf(标签_预览2), Rgb(9, 9, 9));
    EXPECT_EQ(BorderOf(标签_预览2), 5);
    EXPECT_EQ(HistorySlot, 2);
}

TEST_F(HistorySwatches, LeftClickRecallsEachSwatchIntoEveryForm)
{
    // The first swatch in the forms' own words, before any store.
    LeftClick(标签_预览1);
    Forms first = ReadForms();
    EXPECT_EQ(first.decimal, "33023");
    EXPECT_EQ((std::vector<std::string>{first.red, first.green, first.blue}),
              (std::vector<std::string>{"255", "128", "0"}));
    EXPECT_EQ(first.rgbHex, "#FF8000");
    EXPECT_EQ(first.valueHex, "#0080FF");

    for (const auto& s : kSwatches) {
        SCOPED_TRACE(std::to_string(s.templateColour));
        LeftClick(s.unit);
        EXPECT_EQ(ReadForms(), FormsOf(s.templateColour));
        EXPECT_EQ(ColourOf(s.unit), s.templateColour) << "the swatch keeps its colour";
    }
    EXPECT_EQ(HistorySlot, 0);
    for (const auto& s : kSwatches) EXPECT_EQ(BorderOf(s.unit), 3);

    // A recalled colour goes into the next swatch in turn at the next preview click.
    LeftClick(标签_预览1);
    LeftClick(标签_预览);
    EXPECT_EQ(ColourOf(标签_预览1), 0x0080FF);
}

TEST_F(HistorySwatches, RecallOfTheCurrentColourStillRewritesEveryBox)
{
    RightClick(标签_预览5);  // now holds the current colour
    RecordedCalls().clear();
    LeftClick(标签_预览5);
    std::vector<std::string> names = RecordedNames();
    std::sort(names.begin() + 1, names.end());
    // The sliders stand where they were, so they raise nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"RecallSwatch_预览5", "OnBlueEdited", "OnDecimalEdited", "OnGreenEdited",
                                               "OnRedEdited", "OnRgbHexEdited", "OnValueHexEdited"}));
    EXPECT_EQ(ReadForms(), FormsOf(kStartColour));
}

TEST_F(HistorySwatches, EverySwatchShowsTheRainbowArrow)
{
    for (const auto& s : kSwatches) {
        const HWND h = Hwnd(s.unit);
        ::SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        const HCURSOR shown = ::GetCursor();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, ::LoadCursorW(nullptr, IDC_ARROW));
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(shown, &info));
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        EXPECT_EQ(info.fIcon, FALSE);
        EXPECT_EQ(info.xHotspot, 2u);
        EXPECT_EQ(info.yHotspot, 1u);
    }
}

// ---- a label's frame -----------------------------------------------------------

// What the label draws, as WM_PRINTCLIENT paints it into a 32-bit bitmap.
std::vector<COLORREF> Painted(HWND h, int w, int hgt)
{
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -hgt, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(dc, bmp);
    ::SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    std::vector<COLORREF> px(static_cast<std::size_t>(w) * hgt);
    const auto* p = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return px;
}

TEST_F(HistorySwatches, BorderSwitchesTheFrameInPlaceAndKeepsTheColourWhereItIs)
{
    const HWND h = Hwnd(标签_预览1);
    RECT window0{}, client0{};
    ::GetWindowRect(h, &window0);
    ::GetClientRect(h, &client0);
    const int w = client0.right, hgt = client0.bottom;
    ASSERT_EQ(w, 20);
    const COLORREF fill = RGB(255, 128, 0);
    const COLORREF line = ::GetSysColor(COLOR_WINDOWFRAME);
    for (const std::int32_t border : {5, 3, 5, 3}) {
        SCOPED_TRACE("border " + std::to_string(border));
        WriteUnitProperty(标签_预览1, Property::Border, border);
        EXPECT_EQ(BorderOf(标签_预览1), border);
        RECT window{}, client{};
        ::GetWindowRect(h, &window);
        ::GetClientRect(h, &client);
        EXPECT_TRUE(::EqualRect(&window, &window0) && ::EqualRect(&client, &client0));
        const auto px = Painted(h, w, hgt);
        auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
        // Inside the one-pixel frame the colour fills the same place either way.
        for (int y = 1; y < hgt - 1; ++y)
            for (int x = 1; x < w - 1; ++x) ASSERT_EQ(at(x, y), fill) << x << "," << y;
        if (border == 5) {
            for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, hgt - 1}, {w - 1, hgt - 1}, {w / 2, 0}})
                EXPECT_EQ(at(x, y), line) << x << "," << y;
        } else {
            // The thin sunken edge: shadow above and left, light below and right.
            EXPECT_EQ(at(w / 2, 0), ::GetSysColor(COLOR_BTNSHADOW));
            EXPECT_EQ(at(0, hgt / 2), ::GetSysColor(COLOR_BTNSHADOW));
            EXPECT_EQ(at(w / 2, hgt - 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
            EXPECT_EQ(at(w - 1, hgt / 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    }
}

// ---- the lookup by tag ------------------------------------------------------------

constexpr WindowId TagWindow = 0x7E5A0001;
constexpr UnitRef TagWindowItem{TagWindow, 0x7E5A0000};

std::string TagWindowJson()
{
    std::string units;
    const char* tags[] = {"x9", "", "07", "7a", "3", "3", "12x", "4294967297"};
    for (int i = 0; i < 8; ++i) {
        units += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) + R"(", "id": )" +
                 std::to_string(0x7E5A0010 + i) + R"(, "type": "Label", "width": 5, "height": 5, "tag": ")" +
                 tags[i] + "\"}";
    }
    return R"({"name": "TagWindow", "id": "0x7E5A0001", "item": "0x7E5A0000", "width": 50, "height": 50,
               "units": [)" + units + "]}";
}

class TagLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string json = TagWindowJson();
        StartWindow({&json, 1}, {}, TagWindow);
    }
    void TearDown() override { ResetRunTimeForTests(); }
};

TEST_F(TagLookup, FirstUnitInTemplateOrderWhoseLeadingDigitsMatch)
{
    struct Case {
        std::int32_t n;
        std::optional<int> unit;  // index in the template
    } cases[] = {
        {0, 0},             // "x9" has no leading digit, and comes before ""
        {9, std::nullopt},  // nor does it read as 9
        {7, 2},             // "07" before "7a"
        {3, 4},             // the first of two
        {12, 6},
        {1, 7},  // wraps in 32 bits
        {5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        const auto found = FindUnitByTag(TagWindowItem, c.n);
        ASSERT_EQ(found.has_value(), c.unit.has_value());
        if (c.unit) {
            EXPECT_EQ(*found, (UnitRef{TagWindow, static_cast<UnitId>(0x7E5A0010 + *c.unit)}));
        }
    }
}

TEST_F(TagLookup, ReadsTheTagAsItStandsNow)
{
    WriteUnitProperty({TagWindow, 0x7E5A0015}, Property::Tag, std::string("5"));
    EXPECT_EQ(FindUnitByTag(TagWindowItem, 5), (UnitRef{TagWindow, 0x7E5A0015}));
    EXPECT_EQ(FindUnitByTag(TagWindowItem, 3), (UnitRef{TagWindow, 0x7E5A0014}));
    WriteUnitProperty({TagWindow, 0x7E5A0014}, Property::Tag, std::string(""));
    EXPECT_EQ(FindUnitByTag(TagWindowItem, 3), std::nullopt);
}

}  // namespace
