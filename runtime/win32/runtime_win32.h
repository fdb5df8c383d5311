// The run time's Win32 side: one object per loaded window and per unit, each
// unit over one HWND. Only this folder includes <windows.h>.
#pragma once

#include "runtime/runtime.h"
#include "runtime/templates.h"
#include "runtime/win32/handles.h"
#include "runtime/win32/picture.h"

#include <windows.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TopWindow;

class Unit {
public:
    Unit(TopWindow& window, const UnitTemplate& settings);
    virtual ~Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    UnitTemplate& settings() { return t_; }
    const UnitTemplate& settings() const { return t_; }
    TopWindow& window() { return window_; }
    HWND hwnd() const { return hwnd_; }
    // Set at WM_NCCREATE: messages arrive before CreateWindowEx returns.
    void AttachWindow(HWND h) { hwnd_ = h; }

    virtual void Create(HWND parent);
    virtual PropertyValue Read(Property p);
    virtual void Write(Property p, const PropertyValue& v);

    // Our own window class forwards here.
    virtual LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp);
    virtual void Paint(HDC dc, const RECT& client);
    // Notifications that a common control sends to its parent.
    virtual void OnCommand(WORD /*code*/) {}
    virtual HBRUSH OnCtlColor(HDC /*dc*/) { return nullptr; }
    virtual LRESULT OnNotify(NMHDR* /*nm*/) { return 0; }
    // A unit that has no window of its own (timer, balloon) is not hit.
    virtual bool HasWindow() const { return true; }

    void Raise(Event e, MouseArgs args = {});
    bool Binds(Event e) const { return t_.events.count(e) != 0; }
    // The window went to a display of another DPI: places, sizes, font and
    // cursor follow, from the DPI it had to the window's new one.
    void ChangeDpi(std::int32_t fromDpi);

protected:
    // The properties a type keeps in its settings as they are: a read gives
    // the stored value back, a write stores it and repaints.
    virtual std::span<const Property> StoredProperties() const { return {}; }
    // The picture behind a picture property of this type, if it has one.
    virtual Picture* PictureProperty(Property) { return nullptr; }
    void CreateOwnClass(HWND parent, DWORD style, DWORD exStyle = 0);
    bool HandleMouse(UINT msg, WPARAM wp, LPARAM lp);
    HCURSOR Cursor() const;
    HFONT Font();
    // A font of the unit's own was made anew for another DPI.
    virtual void FontChanged() {}
    // The design size of a system-drawn detail at the window's DPI.
    std::int32_t Scaled(std::int32_t designPixels) const;
    [[noreturn]] void NoSuchProperty(Property p) const;
    void Invalidate() const;
    // Pointer over the unit (or the part of it that reacts): repaint on a
    // change, and ask for WM_MOUSELEAVE while it is over.
    void SetHot(bool over);

    bool hot_ = false;

    TopWindow& window_;
    UnitTemplate t_;
    HWND hwnd_ = nullptr;
    UniqueFont font_;
    // The shared cursor this unit last took, and the DPI it was made for.
    mutable HCURSOR cursorMade_ = nullptr;
    mutable std::int32_t cursorDpi_ = 0;
};

class TopWindow {
public:
    TopWindow(const WindowTemplate& t, bool modal);
    ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    void Create(HWND owner);
    const WindowTemplate& settings() const { return t_; }
    HWND hwnd() const { return hwnd_; }
    bool alive() const { return hwnd_ != nullptr; }
    // The DPI of the display the window is on; the template's 96-DPI places,
    // sizes, fonts and pictures are scaled by it.
    std::int32_t dpi() const { return dpi_; }
    Unit* FindUnit(UnitId id);
    Unit* UnitOfHwnd(HWND h);
    PropertyValue Read(Property p);
    void Write(Property p, const PropertyValue& v);
    void Raise(Event e, MouseArgs args = {});
    void Close();  // enables what it disabled, then destroys itself
    void DisableOthers();
    bool SetShape(const Bytes& picture, std::int32_t transparent);
    // Draws the window's background (colour, tiled picture) into dc, whose
    // origin is at window point (originX, originY): see-through units use it.
    void PaintBackground(HDC dc, const RECT& rc, int originX, int originY);
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

private:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnDpiChanged(std::int32_t dpi, const RECT& suggested);

    WindowTemplate t_;
    bool modal_;
    HWND hwnd_ = nullptr;
    std::int32_t dpi_ = 96;
    Picture back_;
    // The shape's picture and colour, to cut the shape again at another DPI.
    Bytes shapePicture_;
    std::int32_t shapeTransparent_ = 0xFFFFFF;
    std::vector<std::unique_ptr<Unit>> units_;
    std::vector<HWND> disabled_;
    HWND focusWhenDeactivated_ = nullptr;
};

// The system controls that are units, found without asking the window.
void RegisterControlUnit(HWND control, Unit* unit);
void UnregisterControlUnit(HWND control);
Unit* ControlUnit(HWND control);

// Routes a child control's WM_COMMAND / WM_CTLCOLOR* / WM_NOTIFY / scroll
// message to its unit; true when it was one of ours.
bool RouteChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// Resources embedded in the exe, by name.
Bytes ResourceBytes(const std::wstring& name);
bool HasResource(const std::wstring& name);
std::wstring ResourceNameOf(const std::string& gbkPictureName);
Bytes PictureResource(const std::string& gbkName);  // fatal if missing

std::unique_ptr<Unit> MakeUnit(TopWindow& window, const UnitTemplate& t);
HBRUSH SolidBrushFor(std::int32_t colour);  // cached; 0xFF000000 is button face
COLORREF ColourRef(std::int32_t colour);
const wchar_t* OwnUnitClass();
HINSTANCE Instance();

// The balloon that is on screen, if any: hidden by the next input.
void SetShownBalloon(HWND tip);
void HideShownBalloon();

// The value of a property write or read as the type the property has; any
// other type is a programming error and ends the program.
[[noreturn]] void ReportWrongPropertyType();
template <typename T>
const T& ValueAs(const PropertyValue& v)
{
    if (const auto* x = std::get_if<T>(&v)) return *x;
    ReportWrongPropertyType();
}

// The loaded window with this id, or nullptr.
TopWindow* LoadedWindow(WindowId id);

// Posted by DestroyWindowOrUnit without the at-once flag.
inline constexpr UINT kCloseRequestMessage = WM_APP + 1;

void NotifyWindowDestroyed(TopWindow* window);
void DispatchHandler(const std::string& name, MouseArgs args);
HWND WindowHandle(WindowId id);
HWND UnitHandle(UnitRef ref);
// Hands an address to the shell only when it is a well-formed http(s) one.
bool OpenWebAddress(const std::string& gbkAddress);

// The colour a draw panel shows at its client point, from its own picture or
// background in memory; nullopt when the unit is no draw panel.
std::optional<std::int32_t> DrawPanelPixelColour(Unit& unit, std::int32_t x, std::int32_t y);

// Tests: the tooltip window of a balloon unit.
HWND BalloonWindowForTests(UnitRef balloon);
