// The table that binds the handler names of MainWindow's template to the
// functions; the program and the Win32 tests load the template with it.
#pragma once

#include "runtime/runtime.h"

#include <span>

std::span<const HandlerBinding> MainWindowHandlers();
