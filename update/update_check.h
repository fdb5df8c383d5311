// The one-shot update check of the main window: 时钟2's tick stops the timer
// and runs the check, which reads the update text once, shows its status in
// 超级链接框4 and announces another version.
#pragma once

// Bound to TimerTick of 时钟2.
void OnUpdateTimer();
void CheckForUpdate();

// The address read, a setting of the build; each program that links the
// check defines it (see update_address.cpp.in).
extern const char UpdateAddress[];
