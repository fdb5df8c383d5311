// Window templates: the windows, their units, settings and event bindings, as
// data. Parsed from JSON (UTF-8); every text is held as GBK once parsed.
#pragma once

#include "runtime/runtime.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class UnitType {
    Label, EditBox, PicBox, PicBtn, HyperLinker, TransLabel, GroupBox, Timer, SuperBar, QTip, DrawPanel,
};

enum class Align { Left, Centre, Right };
enum class InputMode { Normal, Integer, IntegerText };

// A colour value of 0xFF000000 in a template stands for the system's
// button-face colour.
inline constexpr std::int32_t kButtonFaceColour = static_cast<std::int32_t>(0xFF000000u);

struct FontSpec {
    bool useDefault = true;  // the system's default GUI font
    std::string face;        // GBK
    std::int32_t height = 12;
    bool bold = false;
};

struct UnitTemplate {
    std::string name;  // GBK
    UnitId id = 0;
    UnitType type = UnitType::Label;
    UnitId parent = 0;  // 0: directly on the window
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool visible = true, enabled = true, tabStop = false;
    std::string cursor;  // "", "hand" or a picture resource name
    std::string tag;
    std::string caption;
    Align align = Align::Left;
    // TransLabel: lines broken at CR LF and wrapped at the width, from the top,
    // instead of one vertically centred line.
    bool wordWrap = false;
    FontSpec font;
    std::int32_t textColour = 0x606060;
    std::int32_t backColour = 0xF1F1F1;
    std::int32_t border = 0;
    // EditBox
    std::string content;
    std::int32_t maxLength = 0;  // 0: no limit
    InputMode inputMode = InputMode::Normal;
    // Pictures are named by their resource names.
    std::string picture, hoverPicture, trackPicture;
    std::vector<std::string> thumbPictures;
    bool fitPicture = false;  // centred and shrunk to fit
    // HyperLinker
    std::string linkTarget;
    std::int32_t visitedColour = 0x000080, hoverColour = 0xA85E33;
    // Timer
    std::int32_t interval = 0;
    // SuperBar
    std::int32_t minimum = 0, maximum = 100, position = 0, smallStep = 1, largeStep = 10;
    std::map<Event, std::string> events;
};

struct WindowTemplate {
    std::string name;
    WindowId id = 0;
    UnitId item = 0;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool centred = false;
    std::string caption;
    bool taskbarButton = true;
    std::int32_t backColour = 0xF1F1F1;
    std::string backPicture;
    bool escCloses = false;
    bool movable = true;
    std::map<Event, std::string> events;
    std::vector<UnitTemplate> units;

    const UnitTemplate* FindUnit(UnitId unit) const;
};

struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws TemplateError on malformed JSON, a missing field, an unknown unit
// type, property, event or parent, or a duplicate id.
WindowTemplate ParseWindowTemplate(std::string_view json);

std::string_view EventName(Event event);
