// Start, run and stop; the property and service operations; the message
// loops and the thread hook that every loop (ours, a modal window's, a
// message box's, the colour dialog's) passes through.
#include "runtime/runtime_internal.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"
#include "runtime/codepage.h"
#include "runtime/dpi_scale.h"

#include <commctrl.h>
#include <objbase.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

// Everything here is used without a lock: it belongs to the thread that called EnsurePlatform,
// which is also the one the hook watches.
struct State {
    std::map<WindowId, WindowTemplate> templates;
    std::map<std::string, std::variant<PlainHandler, MouseHandler>, std::less<>> handlers;
    // Owns each window from CreateLoaded until NotifyWindowDestroyed moves it to closed; one
    // window per template id.
    std::map<WindowId, std::unique_ptr<TopWindow>> loaded;
    std::vector<std::unique_ptr<TopWindow>> closed;  // freed once their messages are done
    void (*exitRoutine)() = nullptr;
    // True just inside RunMessageLoop; without it the last window to go posts no WM_QUIT.
    bool mainLoopRunning = false;
    HWND hidden = nullptr;
    HHOOK hook = nullptr;
    HWND balloon = nullptr;
};

State& S()
{
    static State s;
    return s;
}

// Presses, double clicks and wheel turns count; releases, mouse moves and WM_CHAR do not.
bool IsHidingInput(UINT m)
{
    switch (m) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_NCXBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK: case WM_NCXBUTTONDBLCLK:
    case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL:
        return true;
    default:
        return false;
    }
}

// A menu loop (a context menu, the system menu from Alt+Space) takes its
// keys through the same queue, so the hook sees its Esc too: that one only
// closes the menu.
bool InMenuLoop(const MSG& m)
{
    GUITHREADINFO gi{};
    gi.cbSize = sizeof(gi);
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &gi) &&
        (gi.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)))
        return true;
    wchar_t cls[8] = {};
    return m.hwnd && ::GetClassNameW(m.hwnd, cls, 8) && std::wstring_view(cls) == L"#32768";
}

// A thread hook sees every message taken from the queue, whichever loop
// takes it, so the balloon hides and Esc closes in modal loops too.
LRESULT CALLBACK GetMessageHook(int code, WPARAM wp, LPARAM lp)
{
    // A message peeked at with PM_NOREMOVE stays in the queue and comes by again; acting on it
    // here would act twice.
    if (code == HC_ACTION && wp == PM_REMOVE) {
        MSG* m = reinterpret_cast<MSG*>(lp);
        State& s = S();
        if (IsHidingInput(m->message)) HideShownBalloon();
        if (m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE && m->hwnd && !InMenuLoop(*m)) {
            const HWND root = ::GetAncestor(m->hwnd, GA_ROOT);
            for (auto& [id, w] : s.loaded) {
                // A window disabled behind a modal one does not close. WM_CLOSE is posted, not
                // sent, so nothing is destroyed or taken out of s.loaded while this loop walks it.
                if (w->hwnd() == root && w->settings().escCloses && ::IsWindowEnabled(root)) {
                    ::PostMessageW(root, WM_CLOSE, 0, 0);
                    // The hook may change the message: as WM_NULL the Esc does nothing more when
                    // the loop dispatches it.
                    m->message = WM_NULL;
                    break;
                }
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK HiddenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(h, msg, wp, lp); }

void EnsurePlatform()
{
    State& s = S();
    // Can be called again at no cost: the hidden window shows that the set-up has run.
    if (s.hidden) return;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means COM is already initialised on this thread in another threading
    // model, which is accepted.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) ReportRuntimeError(Gbk(u8"初始化失败"));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HiddenProc;
    wc.hInstance = Instance();
    wc.lpszClassName = L"TintoraRunTime";
    ::RegisterClassExW(&wc);
    s.hidden = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr);
    if (!s.hidden) ReportRuntimeError(Gbk(u8"初始化失败"));
    // The hook covers this thread alone, so windows and loops must live on it too.
    s.hook = ::SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, ::GetCurrentThreadId());
}

// Frees the windows that NotifyWindowDestroyed parked. Message loops call it after DispatchOne has
// returned, when the window procedure it called has ended.
void CollectClosed() { S().closed.clear(); }

// Tab and Shift+Tab step through the window's tab stops in reading order,
// top to bottom and left to right by their place on the screen, not in the
// stacking order that the system's dialog navigation follows. An edit box
// tabbed into has its text selected, as in a dialog.
bool MoveFocusByTab(HWND root, bool backwards)
{
    struct Stop {
        RECT place;
        HWND hwnd;
    };
    std::vector<Stop> stops;
    ::EnumChildWindows(root, [](HWND h, LPARAM lp) -> BOOL {
        if ((::GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && ::IsWindowVisible(h) && ::IsWindowEnabled(h)) {
            RECT r{};
            ::GetWindowRect(h, &r);
            reinterpret_cast<std::vector<Stop>*>(lp)->push_back({r, h});
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&stops));
    if (stops.empty()) return false;
    // Tops are compared exactly: with tops 10, 10 and 11 the third comes last even if it is
    // furthest left. Stops at the same place keep their enumeration order.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.place.top != b.place.top ? a.place.top < b.place.top : a.place.left < b.place.left;
    });
    const HWND focus = ::GetFocus();
    // The focus may sit in a child of a stop, such as the edit field of a combo box.
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [&](const Stop& s) { return s.hwnd == focus || ::IsChild(s.hwnd, focus); });
    const std::size_t n = stops.size();
    // Both directions wrap round. With n = 4, forwards from 3 gives (3 + 1) % 4 = 0 and backwards
    // from 0 gives (0 + 3) % 4 = 3; adding n - 1 avoids going below zero in an unsigned type.
    std::size_t next = 0;
    if (at == stops.end()) next = backwards ? n - 1 : 0;
    else next = (static_cast<std::size_t>(at - stops.begin()) + (backwards ? n - 1 : 1)) % n;
    const HWND target = stops[next].hwnd;
    ::SetFocus(target);
    if (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(target, EM_SETSEL, 0, -1);
    return true;
}

// One message, with the dialog-style keyboard navigation (Tab among the tab
// stops) of the window it is meant for.
void DispatchOne(MSG& msg)
{
    const HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    bool ours = false;
    for (auto& [id, w] : S().loaded)
        if (w->hwnd() == root) ours = true;
    // A Tab that moved the focus ends here, so no tab character reaches the control.
    if (ours && msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && MoveFocusByTab(root, ::GetKeyState(VK_SHIFT) < 0))
        return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

TopWindow& Loaded(WindowId id)
{
    auto it = S().loaded.find(id);
    // ReportRuntimeError ends the process, so the line after it can count on a valid iterator; the
    // other checks in this file rely on that too.
    if (it == S().loaded.end()) ReportRuntimeError(Gbk(u8"窗口未载入"));
    return *it->second;
}

TopWindow* LoadedOrNull(WindowId id)
{
    auto it = S().loaded.find(id);
    return it == S().loaded.end() ? nullptr : it->second.get();
}

TopWindow& CreateLoaded(WindowId id, bool modal, std::u8string_view failureUtf8)
{
    const auto it = S().templates.find(id);
    if (it == S().templates.end() || S().loaded.count(id)) ReportRuntimeError(Gbk(failureUtf8));
    auto w = std::make_unique<TopWindow>(it->second, modal);
    TopWindow& ref = *w;
    // Entered before Create, so that calls by id made while the window is being created find it.
    S().loaded[id] = std::move(w);
    ref.Create(modal ? S().hidden : nullptr);
    // If the window was destroyed during Create, NotifyWindowDestroyed moves the object to closed
    // instead of freeing it, so ref can still be asked.
    if (!ref.alive()) ReportRuntimeError(Gbk(failureUtf8));
    return ref;
}

}  // namespace

// ---- internal services used by the Win32 objects -------------------------

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

void SetShownBalloon(HWND tip) { S().balloon = tip; }

void HideShownBalloon()
{
    State& s = S();
    if (!s.balloon) return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // TTM_TRACKACTIVATE needs the tool it is meant for, and TTM_ENUMTOOLSW with index 0 fills ti
    // with the first one.
    if (::SendMessageW(s.balloon, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)))
        ::SendMessageW(s.balloon, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    s.balloon = nullptr;
}

void NotifyWindowDestroyed(TopWindow* window)
{
    State& s = S();
    for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it) {
        if (it->second.get() == window) {
            // Parked, not freed: the object's own window procedure may still be on the stack. The
            // walk ends after the erase, which invalidates the iterator.
            s.closed.push_back(std::move(it->second));
            s.loaded.erase(it);
            break;
        }
    }
    // A modal loop that takes this WM_QUIT posts it again, so it still reaches RunMessageLoop.
    if (s.loaded.empty() && s.mainLoopRunning) ::PostQuitMessage(0);
}

void DispatchHandler(const std::string& name, MouseArgs args)
{
    const auto it = S().handlers.find(name);
    // A name without a handler is ignored; LoadWindowTemplatesFrom has already refused templates
    // that bind one.
    if (it == S().handlers.end()) return;
    // Exceptions never cross a window procedure.
    try {
        if (auto* plain = std::get_if<PlainHandler>(&it->second)) (*plain)();
        else (*std::get_if<MouseHandler>(&it->second))(args);
    } catch (const std::exception& e) {
        ReportRuntimeError(Gbk(u8"事件处理出错: ") + e.what());
    } catch (...) {
        ReportRuntimeError(Gbk(u8"事件处理出错"));
    }
}

Bytes ResourceBytes(const std::wstring& name)
{
    const HRSRC r = ::FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!r) return {};
    const HGLOBAL g = ::LoadResource(nullptr, r);
    const DWORD size = ::SizeofResource(nullptr, r);
    const void* p = g ? ::LockResource(g) : nullptr;
    if (!p) return {};
    const auto* b = static_cast<const std::byte*>(p);
    // Copied out, so the caller owns the bytes; the locked resource memory belongs to the module
    // and needs no release.
    return Bytes(b, b + size);
}

bool HasResource(const std::wstring& name)
{
    return ::FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10)) != nullptr;
}

// A picture named "main_back.gif" in a template is the resource MAIN_BACK_GIF.
std::wstring ResourceNameOf(const std::string& gbkName)
{
    // Works byte by byte: "a-1.bmp" gives A_1_BMP. Different names can meet in one, as "a-1.bmp"
    // and "a_1.bmp" do, and then share the resource.
    std::wstring name;
    for (const char c : gbkName) {
        if (c >= 'a' && c <= 'z') name += static_cast<wchar_t>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += static_cast<wchar_t>(c);
        else name += L'_';
    }
    return name;
}

Bytes PictureResource(const std::string& gbkName)
{
    const std::wstring name = ResourceNameOf(gbkName);
    if (!HasResource(name)) ReportRuntimeError(Gbk(u8"载入窗口模板数据段出错!"));
    return ResourceBytes(name);
}

void LoadWindowTemplatesFrom(std::span<const std::string> jsons, std::span<const HandlerBinding> handlers)
{
    EnsurePlatform();
    State& s = S();
    // Earlier templates and handlers are replaced, not added to, so pointers from
    // FindWindowTemplate end here.
    s.templates.clear();
    s.handlers.clear();
    // emplace keeps the first of two handlers with the same name.
    for (const auto& h : handlers) s.handlers.emplace(std::string(h.name), h.handler);
    const std::string failure = Gbk(u8"载入窗口模板数据段出错!");
    for (const auto& text : jsons) {
        WindowTemplate w;
        try {
            w = ParseWindowTemplate(text);
        } catch (const std::exception&) {
            ReportRuntimeError(failure);
        }
        // Event and picture names are checked at load, so a wrong one stops the program at the
        // start and not when the window opens.
        auto bound = [&](const std::map<Event, std::string>& events) {
            for (const auto& [e, name] : events)
                if (!s.handlers.count(name)) ReportRuntimeError(failure);
        };
        bound(w.events);
        for (const auto& u : w.units) {
            bound(u.events);
            for (const std::string* pic : {&u.picture, &u.hoverPicture, &u.trackPicture})
                if (!pic->empty() && !HasResource(ResourceNameOf(*pic))) ReportRuntimeError(failure);
            for (const auto& pic : u.thumbPictures)
                if (!HasResource(ResourceNameOf(pic))) ReportRuntimeError(failure);
            if (!u.cursor.empty() && u.cursor != "hand" && !HasResource(ResourceNameOf(u.cursor)))
                ReportRuntimeError(failure);
        }
        if (!w.backPicture.empty() && !HasResource(ResourceNameOf(w.backPicture))) ReportRuntimeError(failure);
        if (s.templates.count(w.id)) ReportRuntimeError(failure);
        const WindowId id = w.id;
        s.templates.emplace(id, std::move(w));
    }
}

const WindowTemplate* FindWindowTemplate(WindowId id)
{
    const auto it = S().templates.find(id);
    return it == S().templates.end() ? nullptr : &it->second;
}

TopWindow* LoadedWindow(WindowId id) { return LoadedOrNull(id); }

HWND WindowHandle(WindowId id)
{
    TopWindow* w = LoadedOrNull(id);
    return w ? w->hwnd() : nullptr;
}

HWND UnitHandle(UnitRef ref)
{
    TopWindow* w = LoadedOrNull(ref.window);
    if (!w) return nullptr;
    // The window's own item number stands for the window itself; other numbers are looked up among
    // its units.
    if (ref.unit == w->settings().item) return w->hwnd();
    Unit* u = w->FindUnit(ref.unit);
    return u ? u->hwnd() : nullptr;
}

void ResetRunTimeForTests()
{
    State& s = S();
    // Destroying a live window must take its entry out through NotifyWindowDestroyed, or this loop
    // would not end; an entry without a window is erased directly.
    while (!s.loaded.empty()) {
        TopWindow* w = s.loaded.begin()->second.get();
        if (w->alive()) ::DestroyWindow(w->hwnd());
        else s.loaded.erase(s.loaded.begin());
    }
    CollectClosed();
    s.balloon = nullptr;
    s.mainLoopRunning = false;
    PumpMessagesForTests();
}

void PumpMessagesForTests()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit request left in the queue, for instance by the reset above, is dropped here.
        if (msg.message == WM_QUIT) continue;
        DispatchOne(msg);
    }
    CollectClosed();
}

int RunProgram(int (*moduleEntry)())
{
    EnsurePlatform();
    const int code = moduleEntry();
    // Runs after the entry function has returned and while the hook is still in place; it has no
    // say in the exit code.
    if (S().exitRoutine) S().exitRoutine();
    if (S().hook) ::UnhookWindowsHookEx(S().hook);
    return code;
}

// ---- the operations ------------------------------------------------------

void LoadWindowTemplates(std::span<const HandlerBinding> handlers)
{
    // Every RCDATA resource whose name begins with TEMPLATE_ is one window.
    std::vector<std::string> jsons;
    // No captures, as it must convert to a plain function pointer; the list comes through param.
    // TRUE goes on to the next name.
    auto collect = [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
        // A numeric id is no pointer to text, so it must be passed over before name is read as a
        // string.
        if (IS_INTRESOURCE(name)) return TRUE;
        if (std::wstring_view(name).rfind(L"TEMPLATE_", 0) == 0) {
            Bytes b = ResourceBytes(name);
            reinterpret_cast<std::vector<std::string>*>(param)->emplace_back(reinterpret_cast<const char*>(b.data()),
                                                                             b.size());
        }
        return TRUE;
    };
    ::EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(10), collect, reinterpret_cast<LONG_PTR>(&jsons));
    if (jsons.empty()) {
        EnsurePlatform();
        ReportRuntimeError(Gbk(u8"载入窗口模板数据段出错!"));
    }
    LoadWindowTemplatesFrom(jsons, handlers);
}

void RegisterExitCallback(void (*routine)()) { S().exitRoutine = routine; }

void LoadStartWindow(WindowId window)
{
    TopWindow& w = CreateLoaded(window, false, u8"载入启动窗口失败");
    ::ShowWindow(w.hwnd(), SW_SHOW);
    ::UpdateWindow(w.hwnd());
}

int RunMessageLoop()
{
    State& s = S();
    // With no window left nothing would post WM_QUIT, and GetMessageW would wait for ever.
    if (s.loaded.empty()) return 0;
    s.mainLoopRunning = true;
    MSG msg;
    int code = 0;
    while (true) {
        const BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (r == -1) break;
        DispatchOne(msg);
        CollectClosed();
    }
    s.mainLoopRunning = false;
    return code;
}

void LoadWindow(WindowId window, bool modal)
{
    TopWindow& w = CreateLoaded(window, modal, u8"载入窗口失败");
    // Copied, because the loop has to test the handle after the window of w is gone.
    HWND h = w.hwnd();
    if (modal) w.DisableOthers();
    ::ShowWindow(h, SW_SHOW);
    ::UpdateWindow(h);
    if (!modal) return;
    MSG msg;
    // Messages for other windows are dispatched here too, so handlers can run and load further
    // windows while this call waits.
    while (::IsWindow(h)) {
        const BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
            break;
        }
        if (r == -1) break;
        DispatchOne(msg);
    }
    CollectClosed();
}

void DestroyWindowOrUnit(UnitRef target, bool atOnce)
{
    TopWindow* w = LoadedOrNull(target.window);
    // Destroying a window that is already gone does nothing, while an unknown unit of a live
    // window is fatal.
    if (!w || !w->alive()) return;
    if (target.unit != w->settings().item) {
        Unit* u = w->FindUnit(target.unit);
        if (!u) ReportRuntimeError(Gbk(u8"单元不存在"));
        if (u->hwnd()) ::DestroyWindow(u->hwnd());
        return;
    }
    // Close() is called right here; the posted request waits until a loop takes it, so the handler
    // that asked can finish first.
    if (atOnce) w->Close();
    else ::PostMessageW(w->hwnd(), kCloseRequestMessage, 0, 0);
}

PropertyValue ReadUnitProperty(UnitRef ref, Property p)
{
    TopWindow& w = Loaded(ref.window);
    if (ref.unit == w.settings().item) return w.Read(p);
    Unit* u = w.FindUnit(ref.unit);
    if (!u) ReportRuntimeError(Gbk(u8"单元不存在"));
    return u->Read(p);
}

void WriteUnitProperty(UnitRef ref, Property p, const PropertyValue& v)
{
    TopWindow& w = Loaded(ref.window);
    if (ref.unit == w.settings().item) return w.Write(p, v);
    Unit* u = w.FindUnit(ref.unit);
    if (!u) ReportRuntimeError(Gbk(u8"单元不存在"));
    u->Write(p, v);
}

std::int32_t PanelPixelColour(UnitRef ref, std::int32_t x, std::int32_t y)
{
    TopWindow& w = Loaded(ref.window);
    Unit* u = w.FindUnit(ref.unit);
    if (!u) ReportRuntimeError(Gbk(u8"单元不存在"));
    const auto colour = DrawPanelPixelColour(*u, x, y);
    if (!colour) ReportRuntimeError(Gbk(u8"单元不是画板"));
    return *colour;
}

void WaitMilliseconds(std::int32_t ms)
{
    if (ms <= 0) return;
    const ULONGLONG start = ::GetTickCount64();
    MSG msg;
    // Handlers run during the wait, so the caller's state may have changed afterwards. With ms =
    // 50 the loop goes on at a difference of 50 and ends at 51 or more; the time is tested once
    // the queue is empty, so a long handler stretches the wait.
    while (::GetTickCount64() - start <= static_cast<ULONGLONG>(ms)) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits for it
                return;
            }
            DispatchOne(msg);
        }
    }
}

Bytes EmbeddedPicture(std::string_view fileName) { return PictureResource(Gbk(fileName)); }

[[noreturn]] void ReportWrongPropertyType() { ReportRuntimeError(Gbk(u8"属性类型不符")); }

std::int32_t ReadInteger(UnitRef u, Property p) { return ValueAs<std::int32_t>(ReadUnitProperty(u, p)); }

std::string ReadText(UnitRef u, Property p) { return ValueAs<std::string>(ReadUnitProperty(u, p)); }
Bytes ReadBytes(UnitRef u, Property p) { return ValueAs<Bytes>(ReadUnitProperty(u, p)); }

bool SetWindowShape(UnitRef window, const Bytes& picture, std::optional<std::int32_t> transparent)
{
    TopWindow& w = Loaded(window.window);
    if (picture.empty()) return false;
    return w.SetShape(picture, transparent.value_or(0xFFFFFF));
}

void SetThemedStyle(std::int32_t style)
{
    // Styles 1 to 3 turn theming on; other numbers, negative ones included, turn it off.
    const bool on = style >= 1 && style <= 3;
    constexpr DWORD kDrawing = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
    // Read before the change, for the comparison below. Going from style 1 to 2 both sides are
    // equal and no window is told; from 1 to 0 they differ.
    const DWORD before = ::GetThemeAppProperties();
    ::SetThemeAppProperties(on ? kDrawing : 0);
    // Telling every window costs a message and a repaint each: only when
    // what controls draw with has changed.
    if ((before & kDrawing) == (on ? kDrawing : 0)) return;
    for (auto& [id, w] : S().loaded) {
        if (!w->alive()) continue;
        ::EnumChildWindows(w->hwnd(), [](HWND h, LPARAM) -> BOOL {
            ::SendMessageW(h, WM_THEMECHANGED, 0, 0);
            return TRUE;
        }, 0);
        ::RedrawWindow(w->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    }
}

void SetUnitFocus(UnitRef ref)
{
    const HWND h = UnitHandle(ref);
    if (!h) ReportRuntimeError(Gbk(u8"单元不存在"));
    ::SetFocus(h);
}

std::intptr_t SendUnitMessage(UnitRef ref, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    const HWND h = UnitHandle(ref);
    if (!h) ReportRuntimeError(Gbk(u8"单元不存在"));
    return ::SendMessageW(h, message, wParam, lParam);
}

std::int32_t ScaledPixels(UnitRef window, std::int32_t designPixels)
{
    return ScaleForDpi(designPixels, Loaded(window.window).dpi());
}

// Does not return. The message box runs its own loop; ExitProcess then ends the run without
// unwinding the stack, so neither the destructors of local objects nor the exit routine in
// RunProgram are reached.
[[noreturn]] void ReportRuntimeError(const std::string& gbkMessage)
{
    const std::wstring text = WideFromGbk(Gbk(u8"运行时出错!\r\n\r\n") + gbkMessage);
    ::MessageBoxW(nullptr, text.c_str(), L"\u9519\u8bef" /* 错误 */, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ::ExitProcess(static_cast<UINT>(-1));
}
