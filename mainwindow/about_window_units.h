// The About window and its units, by their template ids. Several unit names
// are also names on the main window, so these live in a namespace.
#pragma once

#include "runtime/runtime.h"

inline constexpr WindowId AboutWindow = 0x52010577;
inline constexpr UnitRef AboutWindowItem{AboutWindow, 0x06010578};

namespace about {
inline constexpr UnitRef 超级链接框4{AboutWindow, 0x1601059C};
inline constexpr UnitRef 透明标签3{AboutWindow, 0x1601059B};
inline constexpr UnitRef 透明标签2{AboutWindow, 0x16010594};
inline constexpr UnitRef 图片框2{AboutWindow, 0x16010595};
inline constexpr UnitRef 图形按钮2{AboutWindow, 0x1601058E};
inline constexpr UnitRef 图形按钮1{AboutWindow, 0x1601057A};
inline constexpr UnitRef 超级链接框3{AboutWindow, 0x1601057C};
inline constexpr UnitRef 超级链接框2{AboutWindow, 0x1601057D};
inline constexpr UnitRef 超级链接框1{AboutWindow, 0x1601057E};
inline constexpr UnitRef 透明标签1{AboutWindow, 0x1601057F};
}  // namespace about
