/*
 * Turns the three bar positions into one colour and refreshes the other forms, then paints the
 * moved bar's channel swatch.
 */
#include "mainwindow/sliders.h"

#include "colour/colour.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

namespace {

void OnSliderMoved(UnitRef bar, UnitRef swatch, std::int32_t channelFactor)
{
    if (!UpdatingFlag) {
        const ColourValue value = ComposeColourValue(ReadInteger(多能条1, Property::Position),
                                                     ReadInteger(多能条2, Property::Position),
                                                     ReadInteger(多能条3, Property::Position));
        RefreshRepresentations(SourceSliders, value);
    }
    // Outside the flag test, so the swatch also follows a bar moved by a refresh. The factor
    // shifts the position to its channel's byte: green 200 gives 200 * 256 = 0x00C800.
    WriteUnitProperty(swatch, Property::BackColour, ReadInteger(bar, Property::Position) * channelFactor);
}

}  // namespace

void OnRedSliderMoved() { OnSliderMoved(多能条1, 图片框_R色, 1); }
void OnGreenSliderMoved() { OnSliderMoved(多能条2, 图片框_G色, 256); }
void OnBlueSliderMoved() { OnSliderMoved(多能条3, 图片框_B色, 65536); }
