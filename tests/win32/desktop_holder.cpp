#include "desktop_holder.h"

#include "runtime/runtime_internal.h"

#include <windows.h>

namespace {

constexpr wchar_t kRelease[] = L"Local\\TintoraWin32TestsDesktopReleased";

// Created by whichever side comes first; manual reset, so a set state stays.
HANDLE ReleaseEvent() { return ::CreateEventW(nullptr, TRUE, FALSE, kRelease); }

}  // namespace

int HoldDesktop(const wchar_t* marker)
{
    const HANDLE release = ReleaseEvent();
    if (!release) return 1;
    LoadWindowTemplatesFrom({}, {});  // a window of our own: the desktop stays while we do
    const HANDLE file = ::CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    const ULONGLONG deadline = ::GetTickCount64() + 60 * 60 * 1000;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) break;
        const DWORD r = ::MsgWaitForMultipleObjects(1, &release, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        if (r != WAIT_OBJECT_0 + 1) break;
        PumpMessagesForTests();
    }
    ::DeleteFileW(marker);
    return 0;
}

int ReleaseDesktop()
{
    const HANDLE release = ReleaseEvent();
    if (release) ::SetEvent(release);
    return 0;
}
