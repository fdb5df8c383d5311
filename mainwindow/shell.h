// The frameless main window's own title strip: close, minimise and drag, and
// the help picture over the window.
#pragma once

#include "runtime/runtime.h"

void OnCloseClicked();
void OnMinimiseClicked();
void DragMainWindow(MouseArgs);
void ShowHelpPicture(MouseArgs);
void HideHelpPicture(MouseArgs);

// Lets the system move the window with the mouse, as if its title bar had
// been pressed; returns when the left button is released.
void DragByTitle(UnitRef window);
