/*
 * Keeps earlier colours in nine swatches, whose background colour is the only storage. Storing
 * copies the preview's background into a swatch; recalling sends a swatch's background through
 * RefreshRepresentations, so the preview and the number forms follow. HistorySlot is moved by
 * preview clicks alone, so storing directly into a swatch doesn't change whose turn is next.
 */
#include "mainwindow/history.h"

#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

std::int32_t HistorySlot = 0;

namespace {

void StoreInto(UnitRef swatch)
{
    WriteUnitProperty(swatch, Property::BackColour, ReadInteger(标签_预览, Property::BackColour));
}

// SourceNone because no form holds the new colour yet: the preview has to be written too.
void Recall(UnitRef swatch) { RefreshRepresentations(SourceNone, ReadInteger(swatch, Property::BackColour)); }

}  // namespace

void StoreInNextHistorySlot(MouseArgs)
{
    HistorySlot = HistorySlot + 1;
    // After swatch 9 the count reaches 10 and goes back to 1, overwriting the oldest turn.
    if (HistorySlot > 9) HistorySlot = 1;
    // Every number from 1 to 9 is a swatch's tag; value() reports a template
    // without one as the run-time error it is.
    const UnitRef swatch = FindUnitByTag(MainWindowItem, HistorySlot).value();
    // The border flips between 5 and 3 at each turn, so the swatches written in this round look
    // different from those still waiting.
    WriteUnitProperty(swatch, Property::Border, ReadInteger(swatch, Property::Border) == 5 ? 3 : 5);
    StoreInto(swatch);
}

// Named by their swatches: 标签_预览6 is the fourth in reading order (Tag "4").
void StoreInSwatch_预览1(MouseArgs) { StoreInto(标签_预览1); }
void StoreInSwatch_预览2(MouseArgs) { StoreInto(标签_预览2); }
void StoreInSwatch_预览3(MouseArgs) { StoreInto(标签_预览3); }
void StoreInSwatch_预览6(MouseArgs) { StoreInto(标签_预览6); }
void StoreInSwatch_预览5(MouseArgs) { StoreInto(标签_预览5); }
void StoreInSwatch_预览4(MouseArgs) { StoreInto(标签_预览4); }
void StoreInSwatch_预览9(MouseArgs) { StoreInto(标签_预览9); }
void StoreInSwatch_预览8(MouseArgs) { StoreInto(标签_预览8); }
void StoreInSwatch_预览7(MouseArgs) { StoreInto(标签_预览7); }
void RecallSwatch_预览1(MouseArgs) { Recall(标签_预览1); }
void RecallSwatch_预览2(MouseArgs) { Recall(标签_预览2); }
void RecallSwatch_预览3(MouseArgs) { Recall(标签_预览3); }
void RecallSwatch_预览6(MouseArgs) { Recall(标签_预览6); }
void RecallSwatch_预览5(MouseArgs) { Recall(标签_预览5); }
void RecallSwatch_预览4(MouseArgs) { Recall(标签_预览4); }
void RecallSwatch_预览9(MouseArgs) { Recall(标签_预览9); }
void RecallSwatch_预览8(MouseArgs) { Recall(标签_预览8); }
void RecallSwatch_预览7(MouseArgs) { Recall(标签_预览7); }
