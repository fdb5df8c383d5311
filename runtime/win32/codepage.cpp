/*
 * Converts text between GBK, UTF-8 and UTF-16, with UTF-16 as the middle step whenever both ends
 * are byte strings.
 */
#include "runtime/codepage.h"
#include "runtime/win32/codepage_win32.h"

#include <windows.h>

namespace {
constexpr UINT kGbk = 936;

std::wstring ToWide(std::string_view s, UINT cp)
{
    // The API treats a zero length as an error, so empty text returns early.
    if (s.empty()) return {};
    // The first call only measures; with the length passed explicitly, no terminator is counted or
    // written. A failure gives 0 and so an empty result.
    const int n = ::MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    if (n > 0) ::MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string FromWide(std::wstring_view w, UINT cp)
{
    if (w.empty()) return {};
    const int n = ::WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    if (n > 0) ::WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}
}  // namespace

std::wstring WideFromGbk(std::string_view gbk) { return ToWide(gbk, kGbk); }
std::string GbkFromWide(std::wstring_view wide) { return FromWide(wide, kGbk); }
std::string Gbk(std::string_view utf8) { return FromWide(ToWide(utf8, CP_UTF8), kGbk); }
std::string Utf8FromGbk(std::string_view gbk) { return FromWide(ToWide(gbk, kGbk), CP_UTF8); }
