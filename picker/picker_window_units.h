// The picking window and its two panels, by their template ids.
#pragma once

#include "runtime/runtime.h"

inline constexpr WindowId PickerWindow = 0x52010171;
inline constexpr UnitRef PickerWindowItem{PickerWindow, 0x06010170};

inline constexpr UnitRef 画板1{PickerWindow, 0x16010172};
inline constexpr UnitRef 画板2{PickerWindow, 0x1601017E};
