// The system functions that the program declares itself, bound by name at
// their first call.
#include "runtime/codepage.h"
#include "runtime/runtime_internal.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"

#include <vector>

namespace {

using OneArgumentFunction = BOOL(WINAPI*)(void*);

// One declared function. Bind fills in its address at the first real call; standIn, when set, is
// called in its place.
struct DllCommand {
    std::string library;  // GBK
    std::string function;
    OneArgumentFunction bound = nullptr;
    DllCommandDouble standIn = nullptr;
};

std::vector<DllCommand>& Commands()
{
    static std::vector<DllCommand> commands;
    return commands;
}

DllCommand& Declared(std::int32_t number)
{
    auto& commands = Commands();
    // The sign is tested first, as a negative number cast to size_t would turn into a huge index.
    if (number < 0 || static_cast<std::size_t>(number) >= commands.size())
        ReportRuntimeError(Gbk(u8"未声明的DLL命令"));
    return commands[static_cast<std::size_t>(number)];
}

void Bind(DllCommand& c)
{
    // The library stays loaded for the run, as the bound address needs it.
    const HMODULE library = ::LoadLibraryW(WideFromGbk(c.library).c_str());
    // GetProcAddress takes the function name as a byte string, so only the library name is
    // converted to UTF-16.
    FARPROC f = library ? ::GetProcAddress(library, c.function.c_str()) : nullptr;
    if (!f) ReportRuntimeError(Gbk(u8"找不到DLL命令: ") + c.library + " " + c.function);
    c.bound = reinterpret_cast<OneArgumentFunction>(reinterpret_cast<void*>(f));
}

}  // namespace

void DeclareDllCommands(std::span<const DllCommandDeclaration> commands)
{
    auto& declared = Commands();
    declared.clear();
    for (const auto& c : commands) declared.push_back({std::string(c.library), std::string(c.function)});
}

std::int32_t CallDllCommand(std::int32_t number, void* argument)
{
    DllCommand& c = Declared(number);
    if (c.standIn) return c.standIn(argument);
    if (!c.bound) Bind(c);
    return c.bound(argument);
}

void BindDllCommandForTests(std::int32_t number, DllCommandDouble function) { Declared(number).standIn = function; }
