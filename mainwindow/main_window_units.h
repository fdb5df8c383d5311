// The main window and the units the handlers address, by their template ids.
#pragma once

#include "runtime/runtime.h"

// The ids must equal those in the window template, as a UnitRef finds its unit by the window id
// and unit id together.
inline constexpr WindowId MainWindow = 0x52010001;
// The window itself addressed as a unit, for reading its place or sending it messages.
inline constexpr UnitRef MainWindowItem{MainWindow, 0x06010000};

inline constexpr UnitRef 超级链接框4{MainWindow, 0x160105F1};
inline constexpr UnitRef 时钟2{MainWindow, 0x160105DD};
// The help picture isn't hidden but moved: its Left goes between 4 and -500, scaled to the
// window's DPI.
inline constexpr UnitRef 图片框_说明{MainWindow, 0x160104F7};
inline constexpr UnitRef 图形按钮_取色{MainWindow, 0x1601049D};
inline constexpr UnitRef 图片框_B色{MainWindow, 0x1601020C};
inline constexpr UnitRef 图片框_G色{MainWindow, 0x1601020B};
inline constexpr UnitRef 图片框_R色{MainWindow, 0x1601020A};
inline constexpr UnitRef 编辑框_R{MainWindow, 0x160101F9};
inline constexpr UnitRef 编辑框_G{MainWindow, 0x160101FA};
inline constexpr UnitRef 编辑框_B{MainWindow, 0x160101FB};
// The three bars stand for red, green and blue in this order, each with a swatch of its own
// channel.
inline constexpr UnitRef 多能条1{MainWindow, 0x160101FF};
inline constexpr UnitRef 多能条2{MainWindow, 0x16010200};
inline constexpr UnitRef 多能条3{MainWindow, 0x16010201};
// 编辑框_16B shows the colour value's own digits, blue first, and 编辑框_16R shows red first: 0x1EE1B0
// reads #1EE1B0 here and #B0E11E there.
inline constexpr UnitRef 编辑框_16B{MainWindow, 0x160101EF};
inline constexpr UnitRef 编辑框_16R{MainWindow, 0x160101F2};
inline constexpr UnitRef 编辑框_10{MainWindow, 0x160101F4};
inline constexpr UnitRef 气球提示框1{MainWindow, 0x160100C4};
inline constexpr UnitRef 标签_预览{MainWindow, 0x160101DE};
inline constexpr UnitRef 图片框_取色{MainWindow, 0x1601018B};
// The ids fall by one in reading order, while the names run 1 2 3, 6 5 4, 9 8 7.
inline constexpr UnitRef 标签_预览1{MainWindow, 0x1601026A};
inline constexpr UnitRef 标签_预览2{MainWindow, 0x16010269};
inline constexpr UnitRef 标签_预览3{MainWindow, 0x16010268};
inline constexpr UnitRef 标签_预览6{MainWindow, 0x16010267};
inline constexpr UnitRef 标签_预览5{MainWindow, 0x16010266};
inline constexpr UnitRef 标签_预览4{MainWindow, 0x16010265};
inline constexpr UnitRef 标签_预览9{MainWindow, 0x16010264};
inline constexpr UnitRef 标签_预览8{MainWindow, 0x16010263};
inline constexpr UnitRef 标签_预览7{MainWindow, 0x16010262};
inline constexpr UnitRef 图形按钮_选色{MainWindow, 0x16010203};
inline constexpr UnitRef 图形按钮_关闭{MainWindow, 0x160104B8};
inline constexpr UnitRef 图形按钮_小化{MainWindow, 0x160104B7};
inline constexpr UnitRef 透明标签2{MainWindow, 0x16010488};
inline constexpr UnitRef 透明标签1{MainWindow, 0x16010483};
inline constexpr UnitRef 标签3{MainWindow, 0x1601026F};
