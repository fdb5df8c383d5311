/*
 * Turns the JSON description of a window into a WindowTemplate and refuses whatever the tables
 * here do not list. ParseWindowTemplate reads the window's own settings first, then hands each
 * entry of "units" to ParseUnit, and links units to their parents in a last pass. Small readers
 * such as Int, Bool and Text check and convert single values for both levels. A check that does
 * not hold throws through Fail, so the caller gets a complete template or a TemplateError, not a
 * half-filled one.
 */
#include "runtime/templates.h"

#include "runtime/codepage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <set>

using nlohmann::json;

namespace {

// Marked noreturn because callers such as Number and ParseEvent end with it instead of a return
// value.
[[noreturn]] void Fail(const std::string& what) { throw TemplateError(what); }

// What one unit type accepts: its keys in addition to kCommonKeys, and the events that may have a
// handler.
struct TypeInfo {
    std::string_view name;
    UnitType type;
    std::initializer_list<std::string_view> keys;
    std::initializer_list<Event> events;
};

constexpr std::initializer_list<Event> kMouse = {Event::LeftButtonDown, Event::LeftButtonUp,
                                                 Event::RightButtonUp, Event::MouseMove};

// ParseUnit admits a property by this table and stores it in its own chain of key comparisons. A
// new key needs both: listed here alone, it would be accepted and its value dropped without an
// error.
const TypeInfo kTypes[] = {
    {"Label", UnitType::Label, {"caption", "align", "font", "textColour", "backColour", "border"}, kMouse},
    {"EditBox", UnitType::EditBox,
     {"content", "maxLength", "inputMode", "align", "font", "textColour", "backColour"},
     {Event::ContentChanged}},
    {"PicBox", UnitType::PicBox, {"picture", "backColour", "fitPicture"}, kMouse},
    {"PicBtn", UnitType::PicBtn, {"picture", "hoverPicture"},
     {Event::Click, Event::LeftButtonDown, Event::LeftButtonUp, Event::RightButtonUp, Event::MouseMove}},
    {"HyperLinker", UnitType::HyperLinker,
     {"caption", "linkTarget", "textColour", "visitedColour", "hoverColour", "backColour", "font"}, kMouse},
    {"TransLabel", UnitType::TransLabel, {"caption", "textColour", "font", "align", "wordWrap"}, kMouse},
    {"GroupBox", UnitType::GroupBox, {"caption", "textColour", "backColour", "font"}, kMouse},
    {"Timer", UnitType::Timer, {"interval"}, {Event::TimerTick}},
    {"SuperBar", UnitType::SuperBar,
     {"minimum", "maximum", "position", "smallStep", "largeStep", "trackPicture", "thumbPictures"},
     {Event::PositionChanged}},
    {"Q_tip", UnitType::QTip, {}, {}},
    {"DrawPanel", UnitType::DrawPanel, {"backColour", "border"}, kMouse},
};

constexpr std::string_view kCommonKeys[] = {"name", "id", "type", "parent", "left", "top", "width",
                                            "height", "visible", "enabled", "tabStop", "cursor", "tag",
                                            "events"};

// Read in both directions, by ParseEvent and EventName. An event without a row cannot be bound in
// a template, and its name comes out as "?".
constexpr std::pair<Event, std::string_view> kEventNames[] = {
    {Event::Created, "Created"},          {Event::Click, "Click"},
    {Event::ContentChanged, "ContentChanged"}, {Event::PositionChanged, "PositionChanged"},
    {Event::TimerTick, "TimerTick"},      {Event::LeftButtonDown, "LeftButtonDown"},
    {Event::LeftButtonUp, "LeftButtonUp"}, {Event::RightButtonUp, "RightButtonUp"},
    {Event::MouseMove, "MouseMove"},
};

// Takes a JSON integer or a text holding one; a fraction such as 1.5 is refused. The text form
// allows hexadecimal, which JSON numbers lack.
std::int64_t Number(const json& j, std::string_view key)
{
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        std::size_t used = 0;
        std::int64_t v = 0;
        try {
            // Base 0 lets the prefix choose the base: "0x10" is 16, and a leading zero means
            // octal, so "010" is 8.
            v = std::stoll(s, &used, 0);
        } catch (const std::exception&) {
            Fail("\"" + std::string(key) + "\" is not a number: " + s);
        }
        // stoll stops quietly at the first character it cannot use. For "12px" it has used 2 of 4
        // characters, so the text is refused rather than read as 12.
        if (used != s.size()) Fail("\"" + std::string(key) + "\" is not a number: " + s);
        return v;
    }
    Fail("\"" + std::string(key) + "\" must be a number");
}

std::int32_t Int(const json& j, std::string_view key)
{
    const std::int64_t v = Number(j, key);
    // The range runs from the lowest signed to the highest unsigned 32-bit value, so that a colour
    // may be written with its top byte set. 0xFF000000 is 4278190080, passes, and becomes
    // -16777216 below, the value of kButtonFaceColour.
    if (v < INT32_MIN || v > static_cast<std::int64_t>(UINT32_MAX)) Fail(std::string(key) + " out of range");
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xFFFFFFFF));
}

// Going through Int loses nothing: an id above the signed range turns negative there and gets its
// bits back in this cast.
std::uint32_t Id(const json& j, std::string_view key) { return static_cast<std::uint32_t>(Int(j, key)); }

bool Bool(const json& j, std::string_view key)
{
    if (!j.is_boolean()) Fail("\"" + std::string(key) + "\" must be true or false");
    return j.get<bool>();
}

// Converts to GBK at the point of reading, so later comparisons between names compare GBK with
// GBK.
std::string Text(const json& j, std::string_view key)
{
    if (!j.is_string()) Fail("\"" + std::string(key) + "\" must be a text");
    return Gbk(j.get<std::string>());
}

Event ParseEvent(const std::string& name)
{
    for (const auto& [e, n] : kEventNames)
        if (n == name) return e;
    Fail("unknown event " + name);
}

// The allowed list comes from the unit type or from the window, so a handler bound to an event
// outside it fails at parsing. Handler names skip Text and keep the bytes they have in the JSON.
std::map<Event, std::string> Events(const json& j, std::initializer_list<Event> allowed)
{
    if (!j.is_object()) Fail("\"events\" must be an object");
    std::map<Event, std::string> out;
    for (const auto& [k, v] : j.items()) {
        const Event e = ParseEvent(k);
        if (std::find(allowed.begin(), allowed.end(), e) == allowed.end()) Fail("event " + k + " not raised here");
        if (!v.is_string() || v.get<std::string>().empty()) Fail("handler of " + k + " must be a name");
        out[e] = v.get<std::string>();
    }
    return out;
}

FontSpec Font(const json& j)
{
    if (!j.is_object()) Fail("\"font\" must be an object");
    FontSpec f;
    // The mere presence of "font" turns the default font off: an empty object gives height 12, not
    // bold, with no face named.
    f.useDefault = false;
    for (const auto& [k, v] : j.items()) {
        if (k == "face") f.face = Text(v, k);
        else if (k == "height") f.height = Int(v, k);
        else if (k == "bold") f.bold = Bool(v, k);
        else Fail("unknown font setting " + k);
    }
    return f;
}

// The parent is handed back by name, because its unit may come later in the list and its id is not
// yet known. parentName is left untouched when the unit names no parent.
UnitTemplate ParseUnit(const json& j, std::string& parentName)
{
    if (!j.is_object()) Fail("a unit must be an object");
    UnitTemplate u;
    if (!j.contains("type") || !j.contains("id") || !j.contains("name")) Fail("a unit needs name, id and type");
    // A type that is not a text matches no row and ends in the same failure as an unknown one.
    const std::string typeName = j.at("type").is_string() ? j.at("type").get<std::string>() : "";
    const TypeInfo* info = nullptr;
    for (const auto& t : kTypes)
        if (t.name == typeName) info = &t;
    if (!info) Fail("unknown unit type " + typeName);
    u.type = info->type;

    // The type had to be found before this loop, since which keys and events are valid depends on
    // it and the JSON library yields keys sorted by name, "events" ahead of "type".
    for (const auto& [k, v] : j.items()) {
        const bool common = std::find(std::begin(kCommonKeys), std::end(kCommonKeys), k) != std::end(kCommonKeys);
        const bool own = std::find(info->keys.begin(), info->keys.end(), k) != info->keys.end();
        // Refusing unknown keys here is what lets the chain below do without a final else.
        if (!common && !own) Fail("unknown property " + k + " of a " + typeName);
        if (k == "name") u.name = Text(v, k);
        else if (k == "id") u.id = Id(v, k);
        else if (k == "type") {}
        else if (k == "parent") parentName = Text(v, k);
        else if (k == "left") u.left = Int(v, k);
        else if (k == "top") u.top = Int(v, k);
        else if (k == "width") u.width = Int(v, k);
        else if (k == "height") u.height = Int(v, k);
        else if (k == "visible") u.visible = Bool(v, k);
        else if (k == "enabled") u.enabled = Bool(v, k);
        else if (k == "tabStop") u.tabStop = Bool(v, k);
        else if (k == "cursor") u.cursor = Text(v, k);
        else if (k == "tag") u.tag = Text(v, k);
        else if (k == "events") u.events = Events(v, info->events);
        else if (k == "caption") u.caption = Text(v, k);
        else if (k == "align") {
            // The words compared here are plain ASCII, which has the same bytes in GBK, so reading
            // them through Text does not disturb the comparison.
            const std::string a = Text(v, k);
            if (a == "left") u.align = Align::Left;
            else if (a == "centre") u.align = Align::Centre;
            else if (a == "right") u.align = Align::Right;
            else Fail("unknown alignment " + a);
        }
        else if (k == "font") u.font = Font(v);
        else if (k == "textColour") u.textColour = Int(v, k);
        else if (k == "backColour") u.backColour = Int(v, k);
        else if (k == "border") {
            u.border = Int(v, k);
            if (u.border != 0 && u.border != 3 && u.border != 5) Fail("unsupported border style");
        }
        else if (k == "content") u.content = Text(v, k);
        else if (k == "maxLength") u.maxLength = Int(v, k);
        else if (k == "inputMode") {
            const std::string m = Text(v, k);
            if (m == "normal") u.inputMode = InputMode::Normal;
            else if (m == "integer") u.inputMode = InputMode::Integer;
            else if (m == "integerText") u.inputMode = InputMode::IntegerText;
            else Fail("unknown input mode " + m);
        }
        else if (k == "picture") u.picture = Text(v, k);
        else if (k == "hoverPicture") u.hoverPicture = Text(v, k);
        else if (k == "trackPicture") u.trackPicture = Text(v, k);
        else if (k == "thumbPictures") {
            if (!v.is_array()) Fail("thumbPictures must be a list");
            for (const auto& t : v) u.thumbPictures.push_back(Text(t, k));
        }
        else if (k == "fitPicture") u.fitPicture = Bool(v, k);
        else if (k == "wordWrap") u.wordWrap = Bool(v, k);
        else if (k == "linkTarget") u.linkTarget = Text(v, k);
        else if (k == "visitedColour") u.visitedColour = Int(v, k);
        else if (k == "hoverColour") u.hoverColour = Int(v, k);
        else if (k == "interval") u.interval = Int(v, k);
        else if (k == "minimum") u.minimum = Int(v, k);
        else if (k == "maximum") u.maximum = Int(v, k);
        else if (k == "position") u.position = Int(v, k);
        else if (k == "smallStep") u.smallStep = Int(v, k);
        else if (k == "largeStep") u.largeStep = Int(v, k);
    }
    // Checked after the loop because these rules concern final values, defaults included. A size
    // of 0, also the default, is allowed for a unit, though not for a window.
    if (u.width < 0 || u.height < 0) Fail("negative size");
    // Each limit keeps its default when left out: a bar with only "minimum" set to 150 still has
    // maximum 100 and fails. Equal limits pass, and position is not compared with them here.
    if (u.type == UnitType::SuperBar && u.minimum > u.maximum) Fail("bar minimum above maximum");
    return u;
}

}  // namespace

// Gives null for an unknown id, and also for the window's own item, which parsing keeps distinct
// from the unit ids. The pointer refers into units, so it ends with the template or with a change
// to that vector.
const UnitTemplate* WindowTemplate::FindUnit(UnitId unit) const
{
    for (const auto& u : units)
        if (u.id == unit) return &u;
    return nullptr;
}

std::string_view EventName(Event event)
{
    for (const auto& [e, n] : kEventNames)
        if (e == event) return n;
    return "?";
}

WindowTemplate ParseWindowTemplate(std::string_view text)
{
    json j;
    try {
        // Parser errors are turned into TemplateError, so a caller has one type to catch for bad
        // syntax and bad content alike.
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Fail(std::string("malformed template: ") + e.what());
    }
    if (!j.is_object()) Fail("a template must be an object");
    WindowTemplate w;
    bool haveUnits = false;
    static constexpr std::string_view kWindowKeys[] = {
        "name", "id", "item", "left", "top", "width", "height", "centred", "caption", "taskbarButton",
        "backColour", "backPicture", "escCloses", "movable", "events", "units"};
    for (const auto& [k, v] : j.items()) {
        // As with the unit table, a new window setting needs an entry in kWindowKeys and a branch
        // below; with the entry alone its value would be ignored.
        if (std::find(std::begin(kWindowKeys), std::end(kWindowKeys), k) == std::end(kWindowKeys))
            Fail("unknown window setting " + k);
        if (k == "name") w.name = Text(v, k);
        else if (k == "id") w.id = Id(v, k);
        else if (k == "item") w.item = Id(v, k);
        else if (k == "left") w.left = Int(v, k);
        else if (k == "top") w.top = Int(v, k);
        else if (k == "width") w.width = Int(v, k);
        else if (k == "height") w.height = Int(v, k);
        else if (k == "centred") w.centred = Bool(v, k);
        else if (k == "caption") w.caption = Text(v, k);
        else if (k == "taskbarButton") w.taskbarButton = Bool(v, k);
        else if (k == "backColour") w.backColour = Int(v, k);
        else if (k == "backPicture") w.backPicture = Text(v, k);
        else if (k == "escCloses") w.escCloses = Bool(v, k);
        else if (k == "movable") w.movable = Bool(v, k);
        else if (k == "events") w.events = Events(v, {Event::Created, Event::LeftButtonDown, Event::LeftButtonUp,
                                                      Event::RightButtonUp, Event::MouseMove});
        else if (k == "units") haveUnits = true;
    }
    // Zero is the default of all four fields, so this catches a missing setting as well as one
    // written as 0.
    if (w.id == 0 || w.item == 0 || w.width <= 0 || w.height <= 0) Fail("a window needs id, item and a size");
    if (haveUnits) {
        if (!j.at("units").is_array()) Fail("\"units\" must be a list");
        // A group box is listed after the units it holds (template order is
        // stacking order), so parents are resolved once every unit is known.
        std::map<std::string, std::size_t> names;
        // Starts with the window's item because a UnitRef addresses the window itself by that id;
        // a unit sharing it could not be told apart from the window.
        std::set<UnitId> ids{w.item};
        // Runs parallel to w.units: entry i is the parent name of unit i, empty when it lies
        // directly on the window.
        std::vector<std::string> parents;
        for (const auto& uj : j.at("units")) {
            std::string parent;
            UnitTemplate u = ParseUnit(uj, parent);
            if (!ids.insert(u.id).second) Fail("duplicate unit id");
            // The size before the push is the index this unit is about to get, so the name has to
            // be entered ahead of push_back, and before u is moved from.
            if (!names.emplace(u.name, w.units.size()).second) Fail("duplicate unit name " + Utf8FromGbk(u.name));
            parents.push_back(std::move(parent));
            w.units.push_back(std::move(u));
        }
        for (std::size_t i = 0; i < w.units.size(); ++i) {
            if (parents[i].empty()) continue;
            const auto it = names.find(parents[i]);
            if (it == names.end()) Fail("unknown parent " + Utf8FromGbk(parents[i]));
            const UnitTemplate& p = w.units[it->second];
            if (p.type != UnitType::GroupBox && p.type != UnitType::DrawPanel)
                Fail("only a group box or a draw panel holds units");
            // Nesting is one level deep. p.parent alone would miss a parent whose own link is set
            // later in this loop: with A in B and B in C, listed in that order, B.parent is still
            // 0 when A is checked, but B's entry in parents is not empty. A unit naming itself
            // fails the same way.
            if (p.parent != 0 || !parents[it->second].empty()) Fail("a unit that holds units lies on the window");
            w.units[i].parent = p.id;
        }
    }
    return w;
}
