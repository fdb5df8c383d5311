// The four number boxes, the two hexadecimal boxes and the input-error balloon.
#pragma once

#include "runtime/runtime.h"

#include <string>

void OnDecimalEdited();
void OnRedEdited();
void OnGreenEdited();
void OnBlueEdited();
void OnRgbHexEdited();
void OnValueHexEdited();

// Shows the balloon at the box, 20 right of and 4 below its top-left corner.
void ShowInputErrorBalloon(UnitRef box, const std::string& message);

// The three messages, in GBK.
std::string ChannelRangeMessage();
std::string DecimalRangeMessage();
std::string HexRangeMessage();
