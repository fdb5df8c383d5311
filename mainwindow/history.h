// The nine history swatches: the preview click stores into the next swatch
// in turn, a right click stores into that swatch, a left click recalls it.
#pragma once

#include "runtime/runtime.h"

#include <cstdint>

// 0 at start, then the number (Tag) of the swatch written last by a preview click.
extern std::int32_t HistorySlot;

void StoreInNextHistorySlot(MouseArgs);

// One handler per swatch: each works on its own swatch only.
void StoreInSwatch_预览1(MouseArgs);
void StoreInSwatch_预览2(MouseArgs);
void StoreInSwatch_预览3(MouseArgs);
void StoreInSwatch_预览6(MouseArgs);
void StoreInSwatch_预览5(MouseArgs);
void StoreInSwatch_预览4(MouseArgs);
void StoreInSwatch_预览9(MouseArgs);
void StoreInSwatch_预览8(MouseArgs);
void StoreInSwatch_预览7(MouseArgs);
void RecallSwatch_预览1(MouseArgs);
void RecallSwatch_预览2(MouseArgs);
void RecallSwatch_预览3(MouseArgs);
void RecallSwatch_预览6(MouseArgs);
void RecallSwatch_预览5(MouseArgs);
void RecallSwatch_预览4(MouseArgs);
void RecallSwatch_预览9(MouseArgs);
void RecallSwatch_预览8(MouseArgs);
void RecallSwatch_预览7(MouseArgs);
