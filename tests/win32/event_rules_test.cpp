// What the run time raises: one ContentChanged per Content write, nested in
// the write; one per change the user makes; PositionChanged only when the
// stored position changes; nothing for any other write or for a read.
#include "support.h"

#include "runtime/codepage.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Records in g_seen what the run time raises and compares it with what each kind of change should
// raise. A handler from kTestHandlers reads its own unit and appends a Seen with the current
// g_insideWrite, which tells an event nested in a program write from one that a user's edit
// raised. The fixture starts a fresh window for every test; Write sets the flag around a write,
// and Preset gives a box its starting text and then empties the record. Tables of cases drive the
// tests of writes, typing, pasting, focus loss and the bar.
struct Seen {
    std::string handler;
    std::string value;  // what the handler read from its own unit
    bool insideWrite = false;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this overload through the type's namespace and uses it in failure messages. The
// value goes through Readable because it holds a unit's raw bytes, which need not print as they
// stand.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{" << s.handler << " saw \"" << Readable(s.value) << "\"" << (s.insideWrite ? " inside the write" : "")
        << "}";
}

std::vector<Seen> g_seen;
// A handler that ran only later, from the message queue, would find this cleared again and so be
// recorded as outside the write.
bool g_insideWrite = false;

void OnTestCreated()
{
    // Visibility and the bar's position share one value, so a single record shows both that the
    // window is still hidden and that the bar can already be read.
    const bool shown = ::IsWindowVisible(UnitHandle(TestWindowItem)) != FALSE;
    g_seen.push_back({"created", (shown ? "shown, bar " : "hidden, bar ") +
                                     std::to_string(ReadInteger(TestBar, Property::Position)),
                      g_insideWrite});
}
void OnTestIntegerBoxChanged()
{
    // Read from the unit at the time of the event, so the record shows whether the new text was
    // already stored by then.
    g_seen.push_back({"integer", ReadText(TestIntegerBox, Property::Content), g_insideWrite});
}
void OnTestIntegerTextBoxChanged()
{
    g_seen.push_back({"integerText", ReadText(TestIntegerTextBox, Property::Content), g_insideWrite});
}
void OnTestPlainBoxChanged() { g_seen.push_back({"plain", ReadText(TestPlainBox, Property::Content), g_insideWrite}); }
void OnTestBarMoved()
{
    g_seen.push_back({"bar", std::to_string(ReadInteger(TestBar, Property::Position)), g_insideWrite});
}

const HandlerBinding kTestHandlers[] = {
    {"OnTestCreated", OnTestCreated},
    {"OnTestIntegerBoxChanged", OnTestIntegerBoxChanged},
    {"OnTestIntegerTextBoxChanged", OnTestIntegerTextBoxChanged},
    {"OnTestPlainBoxChanged", OnTestPlainBoxChanged},
    {"OnTestBarMoved", OnTestBarMoved},
};

const char* HandlerOf(UnitRef box)
{
    if (box == TestIntegerBox) return "integer";
    if (box == TestIntegerTextBox) return "integerText";
    return "plain";
}

class EventRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the start and not after, because the start itself raises the created
        // event, which one test looks for.
        g_seen.clear();
        const std::string json = TestWindowJson();
        StartWindow({&json, 1}, kTestHandlers, TestWindow);
    }
    void TearDown() override { ResetRunTimeForTests(); }

    // A program write, the events it raised, and nothing left over.
    void Write(UnitRef unit, Property p, const PropertyValue& v)
    {
        g_insideWrite = true;
        WriteUnitProperty(unit, p, v);
        g_insideWrite = false;
    }
    // The events of this write are dropped, so a test counts only what comes after it.
    void Preset(UnitRef box, const std::string& text)
    {
        Write(box, Property::Content, text);
        g_seen.clear();
    }
};

TEST_F(EventRules, CreatedIsRaisedOnceWhenEveryUnitExistsAndBeforeTheWindowShows)
{
    EXPECT_EQ(g_seen, (std::vector<Seen>{{"created", "hidden, bar 100", false}}));
    EXPECT_TRUE(::IsWindowVisible(UnitHandle(TestWindowItem)));
}

// ---- Content writes -----------------------------------------------------------

struct ContentWriteCase {
    const char* name;
    UnitRef box;
    // UTF-8 text; G turns it into the bytes a unit stores, W into the wide text its window shows.
    std::u8string_view before, written;
};

void PrintTo(const ContentWriteCase& c, std::ostream* os) { *os << c.name; }

class ContentWrite : public EventRules, public ::testing::WithParamInterface<ContentWriteCase> {};

TEST_P(ContentWrite, RaisesExactlyOneEventInsideTheWriteThatSeesTheNewText)
{
    const auto& c = GetParam();
    Preset(c.box, G(c.before));
    const std::string text = G(c.written);
    Write(c.box, Property::Content, text);
    // The whole record is compared, so a missing, second or late event fails alike. Writing the
    // text that is already there must still raise one.
    EXPECT_EQ(g_seen, (std::vector<Seen>{{HandlerOf(c.box), text, true}}));
    EXPECT_EQ(ReadText(c.box, Property::Content), text);
    EXPECT_EQ(WindowText(Hwnd(c.box)), W(c.written));
}

const ContentWriteCase kContentWrites[] = {
    {"Changed", TestIntegerBox, u8"12", u8"345"},
    {"Unchanged", TestIntegerBox, u8"12", u8"12"},
    {"EmptyOverEmpty", TestIntegerBox, u8"", u8""},
    {"Emptied", TestIntegerTextBox, u8"65280", u8""},
    // The length limit is the user's, not the program's.
    {"LongerThanTheLimit", TestIntegerBox, u8"", u8"2023856"},
    {"NotAnIntegerInAnIntegerBox", TestIntegerBox, u8"", u8"#B0E11E"},
    {"DoubleByte", TestPlainBox, u8"abc", u8"１２　－"},
    {"UnchangedPlain", TestPlainBox, u8"abc", u8"abc"},
};

// The case names become the ends of the test names, so each must be unique in its table and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EventRules, ContentWrite, ::testing::ValuesIn(kContentWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the user's edits -----------------------------------------------------------

struct TypingCase {
    const char* name;
    UnitRef box;
    std::u8string_view before;
    // Passed to EM_SETSEL: equal values only place the caret, while 0 and 3 select the first three
    // characters.
    int selFrom, selTo;
    std::u8string_view typed;
    std::u8string_view after;
    std::size_t events;
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public EventRules, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, RaisesOneEventPerChangeAndDropsWhatTheBoxRefuses)
{
    const auto& c = GetParam();
    Preset(c.box, G(c.before));
    const HWND edit = Hwnd(c.box);
    ::SendMessageW(edit, EM_SETSEL, c.selFrom, c.selTo);
    UserTypes(edit, W(c.typed));
    EXPECT_EQ(ReadText(c.box, Property::Content), G(c.after));
    ASSERT_EQ(g_seen.size(), c.events);
    for (const auto& s : g_seen) {
        EXPECT_EQ(s.handler, HandlerOf(c.box));
        EXPECT_FALSE(s.insideWrite);
    }
    if (!g_seen.empty()) {
        // Typing a1-b2 raises three events, which see 1, 1- and 1-2, so only the last one has to
        // show the final text.
        EXPECT_EQ(g_seen.back().value, G(c.after));
    }
}

// The integer box takes at most three bytes from the user, the integer text box eight. After 12,
// typing 45 keeps the 4 and drops the 5, which makes one event; with 123 selected there is room
// again, and 4 replaces it all. In the plain box a full-width digit raises one event like any
// other character, though it takes two bytes.
const TypingCase kTyping[] = {
    {"Digit", TestIntegerBox, u8"12", 2, 2, u8"3", u8"123", 1},
    {"LetterDropped", TestIntegerBox, u8"12", 2, 2, u8"a", u8"12", 0},
    {"SpaceAndPlusDropped", TestIntegerBox, u8"1", 1, 1, u8" +", u8"1", 0},
    {"MinusPasses", TestIntegerBox, u8"12", 2, 2, u8"-", u8"12-", 1},
    {"FullWidthDigitDropped", TestIntegerBox, u8"1", 1, 1, u8"５", u8"1", 0},
    {"FourthByteDropped", TestIntegerBox, u8"123", 3, 3, u8"4", u8"123", 0},
    {"SecondOfTwoDroppedAtTheLimit", TestIntegerBox, u8"12", 2, 2, u8"45", u8"124", 1},
    {"ReplacesTheSelectionWithinTheLimit", TestIntegerBox, u8"123", 0, 3, u8"4", u8"4", 1},
    {"Backspace", TestIntegerBox, u8"12", 2, 2, u8"\b", u8"1", 1},
    {"BackspaceOnEmptyChangesNothing", TestIntegerBox, u8"", 0, 0, u8"\b", u8"", 0},
    {"IntegerTextFilters", TestIntegerTextBox, u8"", 0, 0, u8"a1-b2", u8"1-2", 3},
    {"IntegerTextEighthByte", TestIntegerTextBox, u8"1234567", 7, 7, u8"89", u8"12345678", 1},
    {"NormalTakesAnything", TestPlainBox, u8"abc", 3, 3, u8"x#１ ", u8"abcx#１ ", 4},
};

INSTANTIATE_TEST_SUITE_P(EventRules, Typing, ::testing::ValuesIn(kTyping),
                         [](const auto& info) { return std::string(info.param.name); });

// A paste is one change however long the text is, so events is 1, or 0 when nothing of it fits.
struct PasteCase {
    const char* name;
    UnitRef box;
    std::u8string_view before;
    int selFrom, selTo;
    std::u8string_view clipboard;
    std::u8string_view after;
    std::size_t events;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Pasting : public EventRules, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Pasting, IsNotFilteredButCutToTheByteLimit)
{
    const auto& c = GetParam();
    Preset(c.box, G(c.before));
    const HWND edit = Hwnd(c.box);
    ::SendMessageW(edit, EM_SETSEL, c.selFrom, c.selTo);
    UserPastes(edit, W(c.clipboard));
    EXPECT_EQ(ReadText(c.box, Property::Content), G(c.after));
    EXPECT_EQ(g_seen.size(), c.events);
}

// The cut goes by bytes but never splits a character: a full-width digit takes two, so of １２ only
// １ fits into three bytes. In the box of eight, 1６77721 makes 1 + 2 + 5 bytes, and the final 6 is
// left out. A line break ends the pasted text as well.
const PasteCase kPastes[] = {
    {"CutToThreeBytes", TestIntegerBox, u8"", 0, 0, u8"123456", u8"123", 1},
    {"NotFiltered", TestIntegerBox, u8"", 0, 0, u8"2ab", u8"2ab", 1},
    {"LettersCutToo", TestIntegerBox, u8"", 0, 0, u8"12ab", u8"12a", 1},
    {"DoubleByteNeverHalved", TestIntegerBox, u8"", 0, 0, u8"１２", u8"１", 1},
    {"IntoTheRoomLeft", TestIntegerBox, u8"12", 2, 2, u8"345", u8"123", 1},
    {"OverASelection", TestIntegerBox, u8"999", 0, 3, u8"7", u8"7", 1},
    {"NoRoomLeft", TestIntegerBox, u8"123", 3, 3, u8"4", u8"123", 0},
    {"FirstLineOnly", TestIntegerBox, u8"", 0, 0, u8"1\r\n2", u8"1", 1},
    {"IntegerTextUnfiltered", TestIntegerTextBox, u8"", 0, 0, u8"-12 ab", u8"-12 ab", 1},
    {"IntegerTextEightBytes", TestIntegerTextBox, u8"", 0, 0, u8"1６777216", u8"1６77721", 1},
    {"NormalNoLimit", TestPlainBox, u8"abc", 0, 3, u8"#1a2b3c and more", u8"#1a2b3c and more", 1},
};

INSTANTIATE_TEST_SUITE_P(EventRules, Pasting, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- losing the focus -------------------------------------------------------------

struct FocusLossCase {
    const char* name;
    UnitRef box;
    std::u8string_view before;
    std::u8string_view after;
};

void PrintTo(const FocusLossCase& c, std::ostream* os) { *os << c.name; }

class FocusLoss : public EventRules, public ::testing::WithParamInterface<FocusLossCase> {};

TEST_P(FocusLoss, IntegerInputPrintsItsNumberBackAndRaisesWhenThatDiffers)
{
    const auto& c = GetParam();
    Preset(c.box, G(c.before));
    ::SetFocus(Hwnd(c.box));
    // Without the focus the box could not lose it, and the checks below would test nothing.
    ASSERT_EQ(::GetFocus(), Hwnd(c.box));
    g_seen.clear();
    ::SetFocus(Hwnd(TestLabel));
    EXPECT_EQ(ReadText(c.box, Property::Content), G(c.after));
    if (c.before == c.after) {
        EXPECT_TRUE(g_seen.empty());
    } else {
        EXPECT_EQ(g_seen, (std::vector<Seen>{{HandlerOf(c.box), G(c.after), false}}));
    }
}

// The integer box reads its text as a number up to the first character that does not belong: 12ab
// gives 12, and a lone minus gives 0. Zero goes back as empty text, and values beyond 32 bits stop
// at the nearest limit. Starting texts may exceed three bytes because Preset is a program write.
// The other two boxes keep their text.
const FocusLossCase kFocusLoss[] = {
    {"LeadingZeros", TestIntegerBox, u8"007", u8"7"},
    {"TrailingLetters", TestIntegerBox, u8"12ab", u8"12"},
    {"LoneMinus", TestIntegerBox, u8"-", u8""},
    {"Zero", TestIntegerBox, u8"0", u8""},
    {"MinusZero", TestIntegerBox, u8"-0", u8""},
    {"LeadingSpace", TestIntegerBox, u8" 12", u8"12"},
    {"PlusSign", TestIntegerBox, u8"+5", u8"5"},
    {"Negative", TestIntegerBox, u8"-12", u8"-12"},
    {"ClampedTo32Bits", TestIntegerBox, u8"99999999999", u8"2147483647"},
    {"ClampedBelow", TestIntegerBox, u8"-99999999999", u8"-2147483648"},
    {"Plain", TestIntegerBox, u8"7", u8"7"},
    {"Empty", TestIntegerBox, u8"", u8""},
    {"IntegerTextKeepsZeros", TestIntegerTextBox, u8"007", u8"007"},
    {"IntegerTextKeepsMinus", TestIntegerTextBox, u8"-", u8"-"},
    {"NormalKeepsAll", TestPlainBox, u8"0", u8"0"},
};

INSTANTIATE_TEST_SUITE_P(EventRules, FocusLoss, ::testing::ValuesIn(kFocusLoss),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the bar ----------------------------------------------------------------------

struct PositionWriteCase {
    const char* name;
    std::int32_t before, written, stored;
};

void PrintTo(const PositionWriteCase& c, std::ostream* os) { *os << c.name; }

class PositionWrite : public EventRules, public ::testing::WithParamInterface<PositionWriteCase> {};

TEST_P(PositionWrite, StoresClampedAndRaisesOnlyOnChange)
{
    const auto& c = GetParam();
    Write(TestBar, Property::Position, c.before);
    // Moving the bar to its starting point may raise an event of its own, which must not count.
    g_seen.clear();
    Write(TestBar, Property::Position, c.written);
    EXPECT_EQ(ReadInteger(TestBar, Property::Position), c.stored);
    // The control is asked as well, so the stored position and the slider on show cannot drift
    // apart unnoticed.
    EXPECT_EQ(::SendMessageW(Hwnd(TestBar), TBM_GETPOS, 0, 0), c.stored);
    // The stored value decides, not the written one: -5 at 0 clamps to 0 and raises nothing, while
    // -5 at 100 moves the bar to 0 and raises one event.
    if (c.stored == c.before) {
        EXPECT_TRUE(g_seen.empty());
    } else {
        EXPECT_EQ(g_seen, (std::vector<Seen>{{"bar", std::to_string(c.stored), true}}));
    }
}

// The bar runs from 0 to 255; the two extreme 32-bit values check that clamping holds at the ends
// of the type.
const PositionWriteCase kPositionWrites[] = {
    {"Changed", 100, 150, 150},
    {"Same", 100, 100, 100},
    {"BelowMinimum", 100, -5, 0},
    {"BelowMinimumAtMinimum", 0, -5, 0},
    {"AboveMaximum", 100, 300, 255},
    {"AboveMaximumAtMaximum", 255, 300, 255},
    {"Int32Min", 100, INT_MIN, 0},
    {"Int32Max", 100, INT_MAX, 255},
    {"ToMinimum", 1, 0, 0},
    {"ToMaximum", 254, 255, 255},
};

INSTANTIATE_TEST_SUITE_P(EventRules, PositionWrite, ::testing::ValuesIn(kPositionWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- everything else ------------------------------------------------------------------

TEST_F(EventRules, OtherWritesAndEveryReadRaiseNothing)
{
    // Drops the created event from the window's start.
    g_seen.clear();
    Write(TestLabel, Property::BackColour, 0x1EE1B0);
    Write(TestPicBox, Property::BackColour, 0x1EE1B0);
    Write(TestLabel, Property::Border, 5);
    Write(TestIntegerBox, Property::Left, 12);
    Write(TestIntegerBox, Property::Top, 14);
    Write(TestIntegerBox, Property::Width, 60);
    Write(TestBar, Property::Left, 110);
    Write(TestBar, Property::Tag, G(u8"标记"));
    Write(TestWindowItem, Property::Left, 60);
    // Reading values back shows that the writes took effect, since a write that was ignored would
    // raise nothing either.
    EXPECT_EQ(ReadInteger(TestLabel, Property::BackColour), 0x1EE1B0);
    EXPECT_EQ(ReadInteger(TestPicBox, Property::BackColour), 0x1EE1B0);
    EXPECT_EQ(ReadInteger(TestLabel, Property::Border), 5);
    EXPECT_EQ(ReadInteger(TestIntegerBox, Property::Left), 12);
    EXPECT_EQ(ReadText(TestBar, Property::Tag), G(u8"标记"));
    EXPECT_EQ(ReadInteger(TestWindowItem, Property::Left), 60);
    ReadText(TestIntegerBox, Property::Content);
    ReadText(TestPlainBox, Property::Content);
    ReadInteger(TestBar, Property::Position);
    ReadInteger(TestWindowItem, Property::Top);
    ReadBytes(TestWindowItem, Property::BackPicture);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(EventRules, AMoveOfABoxKeepsItsText)
{
    Preset(TestIntegerBox, "42");
    Write(TestIntegerBox, Property::Left, 30);
    Write(TestIntegerBox, Property::Top, 30);
    RECT r{};
    ::GetWindowRect(Hwnd(TestIntegerBox), &r);
    // Left and Top count from the window's client area, while GetWindowRect gives screen points,
    // so the corner is converted before comparing.
    POINT p{r.left, r.top};
    ::ScreenToClient(UnitHandle(TestWindowItem), &p);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(ReadText(TestIntegerBox, Property::Content), "42");
    // A move that wrote the Content anew would also leave 42 in the box, but its event would show
    // here.
    EXPECT_TRUE(g_seen.empty());
}

}  // namespace
