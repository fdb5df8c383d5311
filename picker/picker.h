// Screen picking: the frozen full-screen picker, its live colour panel, the
// hidden pick icon's pictures and the snapshot that lives between picks.
#pragma once

#include "runtime/runtime.h"

// The last capture of the whole screen as a BMP file image; empty before the
// first pick, after a failed capture and once released at exit.
extern Bytes ScreenSnapshot;

void StartPickFromButton();
void StartPickFromIcon();
void OnPickerCreated();
void OnPickerMouseMove(MouseArgs args);
void OnPickerPick(MouseArgs args);
void OnPickerCancel();
void OnMainMouseMove();
void OnPickIconHover();
// The program's exit routine.
void ReleaseSnapshot();
