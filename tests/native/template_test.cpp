// Window templates: what a well-formed one gives, what a broken one is
// refused for, and that the main window's template holds every unit the
// program's handlers address.
#include "mainwindow/about_window_units.h"
#include "mainwindow/main_window_units.h"
#include "picker/picker_window_units.h"
#include "runtime/codepage.h"
#include "runtime/templates.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>

namespace {

std::string TemplateText(const char* file)
{
    // TINTORA_SOURCE_DIR must expand to a string literal, since it is joined to the path at
    // compile time. Binary mode keeps line ends as they are in the file. A file that cannot be
    // opened gives an empty text and raises nothing here. The .in file is read as it stands, so
    // placeholders between @ signs are still in the text.
    std::ifstream in(std::string(TINTORA_SOURCE_DIR "/assets/templates/") + file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MainTemplateText() { return TemplateText("main_window.json.in"); }

// The edit box names its parent before that group box is listed, so a parser that looked parents
// up while reading the units one by one would fail on it.
const char* const kMinimal = R"({"name":"W","id":"0x52010009","item":"0x06010009","width":100,"height":50,
  "units":[{"name":"框","id":"0x16010001","type":"EditBox","parent":"组","content":"1"},
           {"name":"组","id":"0x16010002","type":"GroupBox"}]})";

}  // namespace

TEST(Template, ReadsWindowUnitsAndResolvesParentsListedLater)
{
    const WindowTemplate w = ParseWindowTemplate(kMinimal);
    EXPECT_EQ(w.id, 0x52010009u);
    ASSERT_EQ(w.units.size(), 2u);
    // Names leave the parser as GBK bytes, hence the conversion of the expected text.
    EXPECT_EQ(w.units[0].name, Gbk(u8"框"));
    // The parent is kept as the id of the named unit, not as its name. A unit without a parent has
    // 0 here, as the picker and about tests check.
    EXPECT_EQ(w.units[0].parent, 0x16010002u);
    EXPECT_EQ(w.units[0].content, "1");
}

TEST(Template, RefusesWhatItCannotRead)
{
    // EXPECT_THROW looks at the type of the exception, not at its reason, so a row proves its
    // point when the named fault is the sole one in it. Keep the rest of a new row well-formed.
    // The window item and the units share one range of ids, which is why a unit with the id of the
    // item is refused. One panel inside another is accepted, as the picker window shows; the third
    // level is what fails.
    const std::pair<const char*, const char*> cases[] = {
        {"malformed", R"({"name":)"},
        {"not an object", "[]"},
        {"no size", R"({"id":1,"item":2})"},
        {"unknown window setting", R"({"id":1,"item":2,"width":1,"height":1,"colour":3})"},
        {"unknown unit type", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Button"}]})"},
        {"unknown property", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Label","content":"x"}]})"},
        {"event the unit does not raise", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Label","events":{"Click":"F"}}]})"},
        {"unknown event", R"({"id":1,"item":2,"width":1,"height":1,"events":{"Opened":"F"}})"},
        {"duplicate id", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Label"},{"name":"b","id":3,"type":"Label"}]})"},
        {"unit id equal to the window item", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":2,"type":"Label"}]})"},
        {"unknown parent", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Label","parent":"g"}]})"},
        {"parent not a group box", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Label","parent":"b"},{"name":"b","id":4,"type":"Label"}]})"},
        {"panel in a panel in a panel", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"DrawPanel"},{"name":"b","id":4,"type":"DrawPanel","parent":"a"},{"name":"c","id":5,"type":"DrawPanel","parent":"b"}]})"},
        {"number as text", R"({"id":"0xZZ","item":2,"width":1,"height":1})"},
        {"bad border", R"({"id":1,"item":2,"width":1,"height":1,"units":[{"name":"a","id":3,"type":"Label","border":4}]})"},
    };
    for (const auto& [what, json] : cases) EXPECT_THROW(ParseWindowTemplate(json), TemplateError) << what;
}

TEST(Template, MainWindowHoldsEveryUnitTheHandlersAddress)
{
    const WindowTemplate w = ParseWindowTemplate(TemplateText("main_window.json.in"));
    EXPECT_EQ(w.id, MainWindow);
    EXPECT_EQ(w.item, MainWindowItem.unit);
    // The count covers the whole template, while the table below names just some of the units.
    // Adding or removing a unit means changing this number.
    EXPECT_EQ(w.units.size(), 46u);
    struct Expected { UnitRef ref; const char8_t* name; UnitType type; };
    // Each row ties three things together: the constant the handlers use, the name in the template
    // and the type. An id changed on one side alone then fails either the lookup or the comparison
    // of names.
    const Expected units[] = {
        {超级链接框4, u8"超级链接框4", UnitType::HyperLinker}, {时钟2, u8"时钟2", UnitType::Timer},
        {图片框_说明, u8"图片框_说明", UnitType::PicBox},     {图形按钮_取色, u8"图形按钮_取色", UnitType::PicBtn},
        {图片框_R色, u8"图片框_R色", UnitType::PicBox},       {图片框_G色, u8"图片框_G色", UnitType::PicBox},
        {图片框_B色, u8"图片框_B色", UnitType::PicBox},       {编辑框_R, u8"编辑框_R", UnitType::EditBox},
        {编辑框_G, u8"编辑框_G", UnitType::EditBox},          {编辑框_B, u8"编辑框_B", UnitType::EditBox},
        {多能条1, u8"多能条1", UnitType::SuperBar},           {多能条2, u8"多能条2", UnitType::SuperBar},
        {多能条3, u8"多能条3", UnitType::SuperBar},           {编辑框_16R, u8"编辑框_16R", UnitType::EditBox},
        {编辑框_16B, u8"编辑框_16B", UnitType::EditBox},      {编辑框_10, u8"编辑框_10", UnitType::EditBox},
        {气球提示框1, u8"气球提示框1", UnitType::QTip},       {标签_预览, u8"标签_预览", UnitType::Label},
    };
    for (const auto& e : units) {
        const UnitTemplate* u = w.FindUnit(e.ref.unit);
        // Must be an ASSERT, because the lines below dereference the pointer.
        ASSERT_NE(u, nullptr) << Gbk(e.name);
        // A UnitRef holds a window id beside the unit id. Looking up the unit alone would not
        // notice a constant that points at another window.
        EXPECT_EQ(e.ref.window, w.id);
        EXPECT_EQ(u->name, Gbk(e.name));
        EXPECT_EQ(u->type, e.type);
    }
    // The bars' range, on which the refresh and the swatches rely.
    for (const UnitRef bar : {多能条1, 多能条2, 多能条3}) {
        // No null check is needed: the three bars are in the table above, whose ASSERT has already
        // ended the test if one is missing.
        EXPECT_EQ(w.FindUnit(bar.unit)->minimum, 0);
        EXPECT_EQ(w.FindUnit(bar.unit)->maximum, 255);
    }
}

TEST(Template, PickerWindowHasTwoPanelsTheSecondInsideTheFirst)
{
    const WindowTemplate w = ParseWindowTemplate(TemplateText("picker_window.json.in"));
    EXPECT_EQ(w.id, PickerWindow);
    EXPECT_EQ(w.item, PickerWindowItem.unit);
    EXPECT_TRUE(w.escCloses);
    EXPECT_TRUE(w.centred);
    EXPECT_EQ(w.caption, "");
    EXPECT_EQ(w.backPicture, "");
    EXPECT_EQ(std::make_pair(w.width, w.height), std::make_pair(519, 407));
    EXPECT_EQ(w.events.at(Event::Created), "OnPickerCreated");
    ASSERT_EQ(w.units.size(), 2u);
    const UnitTemplate* big = w.FindUnit(画板1.unit);
    const UnitTemplate* small = w.FindUnit(画板2.unit);
    // Both panels are needed from here on, so the test stops if either lookup gives null.
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->name, Gbk(u8"画板1"));
    EXPECT_EQ(big->type, UnitType::DrawPanel);
    EXPECT_EQ(big->parent, 0u);
    EXPECT_EQ(big->border, 0);
    EXPECT_EQ(big->cursor, "rainbow_arrow.cur");
    // Compares the whole map, so an extra binding fails as surely as a missing or renamed one.
    EXPECT_EQ((std::map<Event, std::string>{{Event::LeftButtonUp, "OnPickerPick"},
                                             {Event::MouseMove, "OnPickerMouseMove"},
                                             {Event::RightButtonUp, "OnPickerCancel"}}),
              big->events);
    EXPECT_EQ(small->name, Gbk(u8"画板2"));
    EXPECT_EQ(small->type, UnitType::DrawPanel);
    // The parent is the id of the first panel, which makes this the deepest nesting the parser
    // accepts.
    EXPECT_EQ(small->parent, 画板1.unit);
    // 3 is accepted here, while the refusal table has 4 as a bad border.
    EXPECT_EQ(small->border, 3);
    EXPECT_EQ(small->backColour, 0xFFFFFF);
    EXPECT_EQ(small->cursor, "");
    EXPECT_TRUE(small->events.empty());
    EXPECT_EQ((std::array{small->left, small->top, small->width, small->height}), (std::array{248, 96, 62, 60}));
    for (const auto* u : {big, small}) EXPECT_FALSE(u->tabStop);
}

TEST(Template, PickingIsBoundOnTheMainWindow)
{
    const WindowTemplate w = ParseWindowTemplate(TemplateText("main_window.json.in"));
    // Checks one binding and leaves the window free to have others, unlike the unit maps below,
    // which must match in full. If the event is not bound, at() throws and GoogleTest reports the
    // test as failed.
    EXPECT_EQ(w.events.at(Event::MouseMove), "OnMainMouseMove");
    EXPECT_EQ(w.FindUnit(图形按钮_取色.unit)->events, (std::map<Event, std::string>{{Event::Click, "StartPickFromButton"}}));
    const UnitTemplate* icon = w.FindUnit(图片框_取色.unit);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, Gbk(u8"图片框_取色"));
    EXPECT_EQ(icon->events, (std::map<Event, std::string>{{Event::LeftButtonDown, "StartPickFromIcon"},
                                                          {Event::MouseMove, "OnPickIconHover"}}));
    // The icon starts hidden and disabled although its two handlers are already bound in the
    // template.
    EXPECT_FALSE(icon->visible);
    EXPECT_FALSE(icon->enabled);
}

TEST(Template, MainWindowBindsItsShellToTheHandlers)
{
    const WindowTemplate w = ParseWindowTemplate(MainTemplateText());
    // Each of these units has exactly one event. The loop compares the whole map with a map of one
    // entry, so binding a second event to such a unit means changing this table's form as well.
    const std::tuple<UnitRef, Event, const char*> bindings[] = {
        {图形按钮_关闭, Event::Click, "OnCloseClicked"},     {图形按钮_小化, Event::Click, "OnMinimiseClicked"},
        {透明标签1, Event::LeftButtonDown, "DragMainWindow"}, {标签3, Event::LeftButtonUp, "ShowHelpPicture"},
        {图片框_说明, Event::LeftButtonUp, "HideHelpPicture"}, {透明标签2, Event::LeftButtonUp, "ShowAbout"},
    };
    for (const auto& [ref, event, handler] : bindings) {
        const UnitTemplate* u = w.FindUnit(ref.unit);
        ASSERT_NE(u, nullptr) << handler;
        // The unit's name is GBK, so it is turned into UTF-8 for the message.
        EXPECT_EQ(u->events, (std::map<Event, std::string>{{event, handler}})) << Utf8FromGbk(u->name);
    }
    const UnitTemplate* help = w.FindUnit(图片框_说明.unit);
    // The left edge lies 500 pixels outside the window, so the coordinate has to come through the
    // parse as a signed number.
    EXPECT_EQ(help->left, -500);
    EXPECT_EQ(help->top, 29);
}

TEST(Template, AboutWindowIsTheFramelessCentredModalWithItsTenUnits)
{
    const WindowTemplate w = ParseWindowTemplate(TemplateText("about_window.json.in"));
    EXPECT_EQ(w.id, AboutWindow);
    EXPECT_EQ(w.item, AboutWindowItem.unit);
    EXPECT_EQ(w.width, 275);
    EXPECT_EQ(w.height, 211);
    EXPECT_TRUE(w.centred);
    EXPECT_EQ(w.caption, Gbk(u8"关于"));
    EXPECT_TRUE(w.escCloses);
    EXPECT_TRUE(w.movable);
    EXPECT_TRUE(w.taskbarButton) << "on in the template; the modal load takes it away";
    EXPECT_EQ(w.backColour, kButtonFaceColour);
    EXPECT_EQ(w.backPicture, "about_back.bmp");
    // Created is the one event the window itself may bind; dragging and closing are bound on its
    // units in the table below.
    EXPECT_EQ(w.events, (std::map<Event, std::string>{{Event::Created, "OnAboutCreated"}}));

    // The values in which the ten units differ. What they have in common, such as no parent,
    // visible and no tab stop, is checked in the loop instead.
    struct Row {
        UnitRef ref;
        const char8_t* name;
        UnitType type;
        std::int32_t left, top, width, height;
        bool enabled;
        const char8_t* caption;
        std::map<Event, std::string> events;
    };
    const std::map<Event, std::string> none;
    // Rows must stand in the order of the template, because the loop pairs them by index. The
    // about:: prefix is needed where the main window has a constant of the same name, as with
    // 超级链接框4 and 透明标签2. The messenger number is expected as its placeholder, since the test reads
    // the .in file before anything is filled in.
    const Row rows[] = {
        {about::超级链接框4, u8"超级链接框4", UnitType::HyperLinker, 7, 135, 60, 16, true, u8"官方网站", none},
        {about::透明标签3, u8"透明标签3", UnitType::TransLabel, 8, 36, 256, 46, false,
         u8"1.可以在 整数值、Hex、RGB之间转换。\r\n2.可以选择调色板上的各种颜色。\r\n3.可以抓取电脑屏幕上任何颜色。", none},
        {about::透明标签2, u8"透明标签2", UnitType::TransLabel, 30, 4, 192, 18, true, u8"Tintora v1.3",
         {{Event::LeftButtonDown, "DragAboutWindow"}}},
        {about::图片框2, u8"图片框2", UnitType::PicBox, 8, 4, 18, 18, false, u8"", none},
        {about::图形按钮2, u8"图形按钮2", UnitType::PicBtn, 208, 176, 57, 25, true, u8"", {{Event::Click, "CloseAbout"}}},
        {about::图形按钮1, u8"图形按钮1", UnitType::PicBtn, 233, 1, 41, 21, true, u8"", {{Event::Click, "CloseAbout"}}},
        {about::超级链接框3, u8"超级链接框3", UnitType::HyperLinker, 164, 135, 80, 16, true, u8"更多精品软件", none},
        {about::超级链接框2, u8"超级链接框2", UnitType::HyperLinker, 7, 103, 60, 16, true, u8"给我留言", none},
        {about::超级链接框1, u8"超级链接框1", UnitType::HyperLinker, 164, 103, 80, 16, true,
         u8"QQ：@TINTORA_MESSENGER_NUMBER@", none},
        {about::透明标签1, u8"透明标签1", UnitType::TransLabel, 14, 174, 170, 32, false,
         u8"Quillfen软件工作室\r\nVellmar科技发展有限公司\r\n", none},
    };
    // Has to stop the test on a mismatch: the loop runs over the rows and indexes the units with
    // the same number.
    ASSERT_EQ(w.units.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const UnitTemplate& u = w.units[i];  // template order is stacking order
        SCOPED_TRACE(Utf8FromGbk(u.name));
        EXPECT_EQ(r.ref.window, w.id);
        EXPECT_EQ(u.id, r.ref.unit);
        EXPECT_EQ(u.name, Gbk(r.name));
        EXPECT_EQ(u.type, r.type);
        EXPECT_EQ(u.parent, 0u);
        // Four numbers in one array give a single comparison, and a failure prints the whole
        // rectangle.
        EXPECT_EQ((std::array{u.left, u.top, u.width, u.height}), (std::array{r.left, r.top, r.width, r.height}));
        EXPECT_EQ(u.enabled, r.enabled);
        EXPECT_TRUE(u.visible);
        EXPECT_FALSE(u.tabStop);
        EXPECT_EQ(u.cursor, "");
        EXPECT_EQ(u.caption, Gbk(r.caption));
        EXPECT_EQ(u.events, r.events);
        // Derived, not listed in the rows: the two disabled transparent labels, which hold several
        // lines, wrap their text. The enabled one, which drags the window, does not, nor does a
        // unit of another type.
        EXPECT_EQ(u.wordWrap, r.type == UnitType::TransLabel && !r.enabled);
        if (u.type == UnitType::HyperLinker) {
            // One link has a text colour of its own; the remaining colours are the same for all
            // the links.
            const bool portal = r.ref == about::超级链接框3;
            EXPECT_EQ(u.textColour, portal ? 0x0080FF : 0xFF0000);
            EXPECT_EQ(u.visitedColour, 0x000080);
            EXPECT_EQ(u.hoverColour, 0xA85E33);
            EXPECT_EQ(u.backColour, 0xF1F1F1);
            EXPECT_TRUE(u.font.useDefault);
        }
    }

    // The icon and the close pictures are the main window's own files.
    const WindowTemplate m = ParseWindowTemplate(MainTemplateText());
    const UnitTemplate* close = m.FindUnit(图形按钮_关闭.unit);
    const UnitTemplate* closeHere = w.FindUnit(about::图形按钮1.unit);
    // Compared with the main window's template and not with a file name, so the two windows must
    // change their close pictures together.
    EXPECT_EQ(closeHere->picture, close->picture);
    EXPECT_EQ(closeHere->hoverPicture, close->hoverPicture);
    const UnitTemplate* icon = w.FindUnit(about::图片框2.unit);
    EXPECT_EQ(icon->picture, m.FindUnit(0x160104F1)->picture);
    EXPECT_TRUE(icon->fitPicture);
    EXPECT_EQ(icon->backColour, 0xF8F6F5);
    const UnitTemplate* ok = w.FindUnit(about::图形按钮2.unit);
    EXPECT_EQ(ok->picture, "about_ok_normal.bmp");
    EXPECT_EQ(ok->hoverPicture, "about_ok_hover.bmp");
}
