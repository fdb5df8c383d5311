// Single owners of GDI/USER/COM handles: each knows its release call and
// cannot be copied, so every handle is released exactly once.
#pragma once

#include <windows.h>

#include <utility>

template <typename T, auto Release, T Invalid = T{}>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T h) : h_(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Invalid)) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept
    {
        if (this != &o) reset(std::exchange(o.h_, Invalid));
        return *this;
    }
    ~UniqueHandle() { reset(); }
    T get() const { return h_; }
    explicit operator bool() const { return h_ != Invalid; }
    void reset(T h = Invalid)
    {
        if (h_ != Invalid) Release(h_);
        h_ = h;
    }
    T release() { return std::exchange(h_, Invalid); }

private:
    T h_ = Invalid;
};

inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DestroyCursorHandle(HCURSOR h) { ::DestroyCursor(h); }

using UniqueBitmap = UniqueHandle<HBITMAP, DeleteGdiObject>;
using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteGdiObject>;
using UniqueRegion = UniqueHandle<HRGN, DeleteGdiObject>;
using UniqueCursor = UniqueHandle<HCURSOR, DestroyCursorHandle>;

// A COM interface pointer owned once.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (p_) p_->Release();
    }
    T** put()
    {
        if (p_) p_->Release();
        p_ = nullptr;
        return &p_;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// GetDC/ReleaseDC, paired.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC()
    {
        if (dc_) ::ReleaseDC(hwnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A memory DC; restores the bitmap it was given before it is deleted.
class MemoryDC {
public:
    MemoryDC(HDC like, HBITMAP bitmap) : dc_(::CreateCompatibleDC(like))
    {
        if (dc_) old_ = ::SelectObject(dc_, bitmap);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC()
    {
        if (dc_) {
            ::SelectObject(dc_, old_);
            ::DeleteDC(dc_);
        }
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A top-down DIB section of 24 or 32 bits a pixel; its pixels at *bits when
// asked for.
inline HBITMAP CreateTopDownDib(int width, int height, WORD bitCount, void** bits = nullptr)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    void* unused = nullptr;
    return ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits ? bits : &unused, nullptr, 0);
}

// Paints are drawn into a 32-bit DIB section before they go on screen: a
// bitmap compatible with the screen would read the display settings again at
// its creation and at its selection under Wine (server round trips on every
// paint).
inline HBITMAP CreateDib32(int width, int height, void** bits = nullptr)
{
    return CreateTopDownDib(width, height, 32, bits);
}

// SelectObject, undone at scope end.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() { ::SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};
