// The program's fixed texts are written in UTF-8 in the source; inside the
// program every text is GBK (code page 936). This is the one conversion.
#pragma once

#include <string>
#include <string_view>

std::string Gbk(std::string_view utf8);
inline std::string Gbk(std::u8string_view utf8)
{
    return Gbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}
// For diagnostics and tests: GBK back to UTF-8.
std::string Utf8FromGbk(std::string_view gbk);
