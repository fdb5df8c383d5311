// The balloon tip unit: the system's tooltip in balloon style, tracked at a
// screen point. It is never drawn as a unit; a show lasts until the next
// input on this thread (see the message hook in runtime.cpp).
#include "runtime/codepage.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"

#include <commctrl.h>

namespace {

class BalloonUnit : public Unit {
public:
    using Unit::Unit;
    bool HasWindow() const override { return false; }

    // The tooltip window is made at the first show: most runs never show one.
    void Create(HWND parent) override { owner_ = parent; }

    bool Show(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t icon)
    {
        if (!tip_) MakeTip();
        if (!tip_) return false;
        TTTOOLINFOW ti = Tool();
        ::SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));  // a new show replaces
        text_ = WideFromGbk(text);
        ti.lpszText = text_.data();
        ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
        // Icon -1: none. The balloon's icons are those of the system's tips.
        // A title, even an empty one, reserves a band above the text.
        if (icon >= 1 && icon <= 3) ::SendMessageW(tip_, TTM_SETTITLEW, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(L""));
        ::SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        ::SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
        SetShownBalloon(tip_);
        return true;
    }

    HWND tip() const { return tip_; }

private:
    void MakeTip()
    {
        tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, Instance(), nullptr);
        if (!tip_) return;
        TTTOOLINFOW ti = Tool();
        ti.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Scaled(400));
    }

    TTTOOLINFOW Tool() const
    {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        ti.hwnd = owner_;
        ti.uId = 1;
        return ti;
    }

    HWND owner_ = nullptr;
    HWND tip_ = nullptr;
    std::wstring text_;
};

}  // namespace

std::unique_ptr<Unit> MakeBalloon(TopWindow& w, const UnitTemplate& t) { return std::make_unique<BalloonUnit>(w, t); }

bool ShowBalloonTip(UnitRef balloon, std::int32_t x, std::int32_t y, const std::string& text, std::int32_t icon,
                    std::optional<bool> /*flag: this tool never sets a time-out*/)
{
    TopWindow* window = LoadedWindow(balloon.window);
    if (!window) ReportRuntimeError(Gbk(u8"窗口未载入"));
    // Only balloon units can show.
    auto* b = dynamic_cast<BalloonUnit*>(window->FindUnit(balloon.unit));
    if (!b) ReportRuntimeError(Gbk(u8"单元不是气球提示框"));
    return b->Show(x, y, text, icon);
}

HWND BalloonWindowForTests(UnitRef balloon)
{
    TopWindow* window = LoadedWindow(balloon.window);
    auto* b = window ? dynamic_cast<BalloonUnit*>(window->FindUnit(balloon.unit)) : nullptr;
    return b ? b->tip() : nullptr;
}
