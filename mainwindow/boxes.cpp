#include "mainwindow/boxes.h"

#include "colour/colour.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"
#include "runtime/codepage.h"
#include "text/text.h"

std::string ChannelRangeMessage() { return Gbk(u8"正确数据为： 0 至 255 的整数！"); }
std::string DecimalRangeMessage() { return Gbk(u8"正确数据为： 0 至 16777215 的整数！"); }
std::string HexRangeMessage() { return Gbk(u8"正确数据为： #000000 至 #FFFFFF 的16进制数！"); }

void ShowInputErrorBalloon(UnitRef box, const std::string& message)
{
    // The box's place is inside its group box; the group box's own place is
    // not added, which puts the point inside the box. The places read are
    // the display's pixels, so the offsets are scaled to match.
    const std::int32_t x =
        ReadInteger(MainWindowItem, Property::Left) + ReadInteger(box, Property::Left) + ScaledPixels(MainWindowItem, 30);
    const std::int32_t y =
        ReadInteger(MainWindowItem, Property::Top) + ReadInteger(box, Property::Top) + ScaledPixels(MainWindowItem, 40);
    ShowBalloonTip(气球提示框1, x, y, message, -1);
}

namespace {

enum class Channel { Red, Green, Blue };

// A channel box's text is taken unchanged: ToInteger skips leading spaces
// and stops at the first space after a digit.
void OnChannelEdited(Channel own)
{
    if (UpdatingFlag) return;
    const UnitRef boxes[] = {编辑框_R, 编辑框_G, 编辑框_B};
    const UnitRef box = boxes[static_cast<int>(own)];
    const std::string content = ReadText(box, Property::Content);
    const std::int32_t v = ToInteger(content);
    if (!(v >= 0 && v <= 255 && HasNoMinusSign(content))) {
        ShowInputErrorBalloon(box, ChannelRangeMessage());
        return;
    }
    std::int32_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = i == static_cast<int>(own) ? v : ToInteger(ReadText(boxes[i], Property::Content));
    const ColourValue value = ComposeColourValue(c[0], c[1], c[2]);
    // Another channel box still holds a rejected number: nothing to show.
    if (value == -1) return;
    RefreshRepresentations(SourceChannelBoxes, value);
}

// Spaces dropped, then one leading "#"; six hexadecimal digits or nothing.
void OnHexEdited(UnitRef box, bool rgbOrder)
{
    if (UpdatingFlag) return;
    std::string stripped = RemoveAllSpaces(ReadText(box, Property::Content));
    if (LeftText(stripped, 1) == "#") stripped = ReplaceText(stripped, 1, 1, "");
    // RRGGBB to BBGGRR, the digit order of a colour value.
    const std::string digits =
        rgbOrder ? RightText(stripped, 2) + MiddleText(stripped, 3, 2) + LeftText(stripped, 2) : stripped;
    const std::int32_t value = ParseHexDigits(digits);
    if (TextLength(stripped) == 6 && value <= 16777215 && value >= 0)
        RefreshRepresentations(rgbOrder ? SourceRgbHexBox : SourceValueHexBox, value);
    else
        ShowInputErrorBalloon(box, HexRangeMessage());
}

}  // namespace

void OnRedEdited() { OnChannelEdited(Channel::Red); }
void OnGreenEdited() { OnChannelEdited(Channel::Green); }
void OnBlueEdited() { OnChannelEdited(Channel::Blue); }

void OnDecimalEdited()
{
    if (UpdatingFlag) return;
    const std::string content = ReadText(编辑框_10, Property::Content);
    const std::int32_t v = ToInteger(RemoveAllSpaces(content));
    // The minus test looks at the box's own text, spaces and all.
    if (!(v >= 0 && v <= 16777215 && HasNoMinusSign(content))) {
        ShowInputErrorBalloon(编辑框_10, DecimalRangeMessage());
        return;
    }
    RefreshRepresentations(SourceDecimalBox, v);
}

void OnRgbHexEdited() { OnHexEdited(编辑框_16R, true); }
void OnValueHexEdited() { OnHexEdited(编辑框_16B, false); }
