// The edit box: the system's EDIT control, subclassed for the input modes
// (what may be typed), the byte-counted maximum length (what may be typed or
// pasted) and the focus-loss rewrite of integer input.
#include "runtime/codepage.h"
#include "runtime/unit_rules.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"

#include <commctrl.h>

namespace {

class EditBoxUnit : public Unit {
public:
    using Unit::Unit;

    void Create(HWND parent) override
    {
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | ES_AUTOHSCROLL;
        style |= t_.align == Align::Centre ? ES_CENTER : t_.align == Align::Right ? ES_RIGHT : ES_LEFT;
        if (t_.visible) style |= WS_VISIBLE;
        if (!t_.enabled) style |= WS_DISABLED;
        if (t_.tabStop) style |= WS_TABSTOP;
        hwnd_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", WideFromGbk(t_.content).c_str(), style, t_.left, t_.top,
                                  t_.width, t_.height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(t_.id & 0xFFFF)), Instance(), nullptr);
        if (!hwnd_) return;
        // Subclassed by hand and found through the run time's own table:
        // window properties (and comctl32's subclass data, kept in them) cost
        // a server round trip per message under Wine.
        RegisterControlUnit(hwnd_, this);
        editProc_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
        ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
        // A byte limit is never fewer characters; the exact count is ours.
        if (t_.maxLength > 0) ::SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(t_.maxLength), 0);
    }

    void FontChanged() override
    {
        if (hwnd_) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
    }

    PropertyValue Read(Property p) override
    {
        if (p == Property::Content) return Text();
        return Unit::Read(p);
    }

    void Write(Property p, const PropertyValue& v) override
    {
        if (p != Property::Content) return Unit::Write(p, v);
        SetTextQuietly(ValueAs<std::string>(v));
        // Exactly one event per write, changed text or not, raised inside it.
        Raise(Event::ContentChanged);
    }

    void OnCommand(WORD code) override
    {
        if (code == EN_CHANGE && !quiet_) {
            Raise(Event::ContentChanged);
        } else if (code == EN_KILLFOCUS && t_.inputMode == InputMode::Integer) {
            const std::string text = Text();
            const std::string rewritten = IntegerInputRewrite(text);
            if (rewritten != text) {
                SetTextQuietly(rewritten);
                Raise(Event::ContentChanged);
            }
        }
    }

    HBRUSH OnCtlColor(HDC dc) override
    {
        ::SetTextColor(dc, ColourRef(t_.textColour));
        ::SetBkColor(dc, ColourRef(t_.backColour));
        return SolidBrushFor(t_.backColour);
    }

private:
    std::string Text() const
    {
        const int n = ::GetWindowTextLengthW(hwnd_);
        std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
        const int got = ::GetWindowTextW(hwnd_, w.data(), n + 1);
        w.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        return GbkFromWide(w);
    }

    // The control's own change notification of a program write is not a
    // second event.
    void SetTextQuietly(const std::string& gbk)
    {
        quiet_ = true;
        ::SetWindowTextW(hwnd_, WideFromGbk(gbk).c_str());
        quiet_ = false;
    }

    // Bytes the text would hold with the selection replaced by `insert`.
    std::size_t BytesWith(const std::wstring& insert) const
    {
        DWORD from = 0, to = 0;
        ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        std::wstring w = WideFromGbk(Text());
        from = std::min<DWORD>(from, static_cast<DWORD>(w.size()));
        to = std::min<DWORD>(std::max(from, to), static_cast<DWORD>(w.size()));
        w.replace(from, to - from, insert);
        return GbkFromWide(w).size();
    }

    bool OnChar(wchar_t ch)
    {
        if (!EditAcceptsTypedCharacter(t_.inputMode, ch)) return false;
        if (ch >= 0x20 && t_.maxLength > 0 && BytesWith(std::wstring(1, ch)) > static_cast<std::size_t>(t_.maxLength)) {
            ::MessageBeep(MB_OK);
            return false;
        }
        return true;
    }

    // Paste is not filtered by the input mode, only cut to the length limit.
    void Paste()
    {
        if (!::OpenClipboard(hwnd_)) return;
        std::wstring text;
        if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
                text = p;
                ::GlobalUnlock(h);
            }
        }
        ::CloseClipboard();
        // A one-line box takes the first line.
        if (const auto eol = text.find_first_of(L"\r\n"); eol != std::wstring::npos) text.resize(eol);
        if (t_.maxLength > 0) {
            while (!text.empty() && BytesWith(text) > static_cast<std::size_t>(t_.maxLength)) text.pop_back();
            if (text.empty()) {
                ::MessageBeep(MB_OK);
                return;
            }
        }
        ::SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    static LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = static_cast<EditBoxUnit*>(ControlUnit(h));
        if (!self) return ::DefWindowProcW(h, msg, wp, lp);
        const WNDPROC original = self->editProc_;
        switch (msg) {
        case WM_CHAR:
            // The control pastes on Ctrl+V and Shift+Insert without sending
            // itself WM_PASTE, so those come here too.
            if (wp == 0x16) {
                self->Paste();
                return 0;
            }
            if (!self->OnChar(static_cast<wchar_t>(wp))) return 0;
            break;
        case WM_KEYDOWN:
            if (wp == VK_INSERT && (::GetKeyState(VK_SHIFT) & 0x8000) && !(::GetKeyState(VK_CONTROL) & 0x8000)) {
                self->Paste();
                return 0;
            }
            // Wine's control reports its own Ctrl+A (select all) as a change
            // of the text; selecting is no edit, so the box does it itself.
            if (wp == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000) && !(::GetKeyState(VK_MENU) & 0x8000)) {
                ::SendMessageW(h, EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        case WM_PASTE:
            self->Paste();
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            UnregisterControlUnit(h);
            break;
        default:
            break;
        }
        return ::CallWindowProcW(original, h, msg, wp, lp);
    }

    bool quiet_ = false;
    WNDPROC editProc_ = nullptr;
};

}  // namespace

std::unique_ptr<Unit> MakeEditBox(TopWindow& w, const UnitTemplate& t) { return std::make_unique<EditBoxUnit>(w, t); }
