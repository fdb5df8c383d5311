// Message boxes and opening addresses, for the program's handlers.
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"

std::int32_t ShowMessageBox(const std::string& content, std::int32_t style, const std::string& caption)
{
    const std::wstring text = WideFromGbk(content);
    const std::wstring title = WideFromGbk(caption);
    // Without an owner, MB_TASKMODAL is what disables the thread's windows
    // while the box is open.
    return ::MessageBoxW(nullptr, text.c_str(), title.c_str(), static_cast<UINT>(style) | MB_TASKMODAL);
}

void OpenAddress(const std::string& address) { OpenWebAddress(address); }
