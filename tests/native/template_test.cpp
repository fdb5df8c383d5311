// Window templates: what a well-formed one gives, what a broken one is
// refused for, and that the main window's template holds every unit the
// program's handlers address.
#include "mainwindow/main_window_units.h"
#include "picker/picker_window_units.h"
#include "runtime/codepage.h"
#include "runtime/templates.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string TemplateText(const char* file)
{
    std::ifstream in(std::string(TINTORA_SOURCE_DIR "/assets/templates/") + file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* const kMinimal = R"({"name":"W","id":"0x52010009","item":"0x06010009","width":100,"height":50,
  "units":[{"name":"框","id":"0x16010001","type":"EditBox","parent":"组","content":"1"},
           {"name":"组","id":"0x16010002","type":"GroupBox"}]})";

}  // namespace

TEST(Template, ReadsWindowUnitsAndResolvesParentsListedLater)
{
    const WindowTemplate w = ParseWindowTemplate(kMinimal);
    EXPECT_EQ(w.id, 0x52010009u);
    ASSERT_EQ(w.units.size(), 2u);
    EXPECT_EQ(w.units[0].name, Gbk(u8"框"));
    EXPECT_EQ(w.units[0].parent, 0x16010002u);
    EXPECT_EQ(w.units[0].content, "1");
}

TEST(Template, RefusesWhatItCannotRead)
{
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
    EXPECT_EQ(w.units.size(), 46u);
    struct Expected { UnitRef ref; const char8_t* name; UnitType type; };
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
        ASSERT_NE(u, nullptr) << Gbk(e.name);
        EXPECT_EQ(e.ref.window, w.id);
        EXPECT_EQ(u->name, Gbk(e.name));
        EXPECT_EQ(u->type, e.type);
    }
    // The bars' range, on which the refresh and the swatches rely.
    for (const UnitRef bar : {多能条1, 多能条2, 多能条3}) {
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
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->name, Gbk(u8"画板1"));
    EXPECT_EQ(big->type, UnitType::DrawPanel);
    EXPECT_EQ(big->parent, 0u);
    EXPECT_EQ(big->border, 0);
    EXPECT_EQ(big->cursor, "rainbow_arrow.cur");
    EXPECT_EQ((std::map<Event, std::string>{{Event::LeftButtonUp, "OnPickerPick"},
                                             {Event::MouseMove, "OnPickerMouseMove"},
                                             {Event::RightButtonUp, "OnPickerCancel"}}),
              big->events);
    EXPECT_EQ(small->name, Gbk(u8"画板2"));
    EXPECT_EQ(small->type, UnitType::DrawPanel);
    EXPECT_EQ(small->parent, 画板1.unit);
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
    EXPECT_EQ(w.events.at(Event::MouseMove), "OnMainMouseMove");
    EXPECT_EQ(w.FindUnit(图形按钮_取色.unit)->events, (std::map<Event, std::string>{{Event::Click, "StartPickFromButton"}}));
    const UnitTemplate* icon = w.FindUnit(图片框_取色.unit);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, Gbk(u8"图片框_取色"));
    EXPECT_EQ(icon->events, (std::map<Event, std::string>{{Event::LeftButtonDown, "StartPickFromIcon"},
                                                          {Event::MouseMove, "OnPickIconHover"}}));
    EXPECT_FALSE(icon->visible);
    EXPECT_FALSE(icon->enabled);
}
