// The table that binds the handler names of the window templates (MainWindow
// and AboutWindow) to the functions; the program and the Win32 tests load the
// templates with it.
#pragma once

#include "runtime/runtime.h"

#include <span>

std::span<const HandlerBinding> MainWindowHandlers();
