// The floor for start-up: one class, one frameless window the size of the
// main window, centred and shown, and a message loop. Under the same Wine it
// shows what any window program pays before its own work begins.
#include <windows.h>

namespace {

const wchar_t kClass[] = L"TintoraBenchMinimal";

LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kClass;
    if (!::RegisterClassExW(&wc)) return 1;

    const int width = 329, height = 273;
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const HWND h = ::CreateWindowExW(WS_EX_APPWINDOW, kClass, L"Minimal", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                                     width, height, nullptr, nullptr, instance, nullptr);
    if (!h) return 1;
    ::ShowWindow(h, SW_SHOW);
    ::UpdateWindow(h);

    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
