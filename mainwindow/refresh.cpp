/*
 * Spreads one colour value over the preview, the decimal box, the channel boxes, the sliders and
 * both hexadecimal boxes, skipping the form the user is editing so that its text isn't rewritten
 * under the cursor. UpdatingFlag is up from before the first write until after the last.
 */
#include "mainwindow/refresh.h"

#include "mainwindow/main_window_units.h"
#include "text/text.h"

std::int32_t UpdatingFlag = 0;

void RefreshRepresentations(UpdateSource source, ColourValue value)
{
    UpdatingFlag = 1;
    const RgbTriple rgb = SplitColourValue(value);
    if (source != SourcePreview) WriteUnitProperty(标签_预览, Property::BackColour, value);
    if (source != SourceDecimalBox) WriteUnitProperty(编辑框_10, Property::Content, ToText(value));
    if (source != SourceChannelBoxes) {
        WriteUnitProperty(编辑框_R, Property::Content, ToText(std::int32_t{rgb.red}));
        WriteUnitProperty(编辑框_G, Property::Content, ToText(std::int32_t{rgb.green}));
        WriteUnitProperty(编辑框_B, Property::Content, ToText(std::int32_t{rgb.blue}));
    }
    // Moving a bar still runs its handler, which skips the refresh while the flag is up but
    // repaints its channel swatch.
    if (source != SourceSliders) {
        WriteUnitProperty(多能条1, Property::Position, std::int32_t{rgb.red});
        WriteUnitProperty(多能条2, Property::Position, std::int32_t{rgb.green});
        WriteUnitProperty(多能条3, Property::Position, std::int32_t{rgb.blue});
    }
    if (source != SourceRgbHexBox)
        WriteUnitProperty(编辑框_16R, Property::Content, "#" + FormatRgbHex(rgb.red, rgb.green, rgb.blue));
    // %06X pads with zeros: pure red, 255, gives #0000FF.
    if (source != SourceValueHexBox) WriteUnitProperty(编辑框_16B, Property::Content, "#" + FormatText("%06X", value));
    UpdatingFlag = 0;
}
