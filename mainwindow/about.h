// The About window: opened modally from the main window's title strip.
#pragma once

#include "runtime/runtime.h"

void ShowAbout(MouseArgs);
void OnAboutCreated();
void DragAboutWindow(MouseArgs);
void CloseAbout();
