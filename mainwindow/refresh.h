// The one routine through which the current colour changes.
#pragma once

#include "colour/colour.h"

#include <cstdint>

// The form a change came from, which the refresh leaves unwritten.
enum UpdateSource : std::int32_t {
    SourceNone = 0,
    SourcePreview = 1,
    SourceDecimalBox = 2,
    SourceChannelBoxes = 3,
    SourceSliders = 4,
    SourceRgbHexBox = 5,
    SourceValueHexBox = 6,
};

// Up while a refresh writes: the change events its own writes raise are
// handled inside it, and the change handlers then leave the forms alone.
extern std::int32_t UpdatingFlag;

void RefreshRepresentations(UpdateSource source, ColourValue value);
