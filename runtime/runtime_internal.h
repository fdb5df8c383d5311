// Run-time entry points for the program's start and for tests; not part of
// what handlers call.
#pragma once

#include "runtime/runtime.h"
#include "runtime/templates.h"

#include <span>
#include <string>

// Runs the program's entry routine inside the run time, then the exit
// routine; returns the exit code.
int RunProgram(int (*moduleEntry)());

// As LoadWindowTemplates, from JSON texts instead of the exe's resources.
void LoadWindowTemplatesFrom(std::span<const std::string> jsons, std::span<const HandlerBinding> handlers);
const WindowTemplate* FindWindowTemplate(WindowId id);

// Tests: dispatch what is queued; destroy every loaded window.
void PumpMessagesForTests();
void ResetRunTimeForTests();

// Tests: a function of their own called in place of a declared command;
// nullptr binds the declared one again.
using DllCommandDouble = std::int32_t (*)(void* argument);
void BindDllCommandForTests(std::int32_t number, DllCommandDouble function);
