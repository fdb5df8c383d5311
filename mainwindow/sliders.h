#pragma once

// PositionChanged of 多能条1..3: the colour from all three bars (unless a
// refresh moved the bar), then the bar's own channel swatch.
void OnRedSliderMoved();
void OnGreenSliderMoved();
void OnBlueSliderMoved();
