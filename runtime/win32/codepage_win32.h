// GBK <-> UTF-16 at the Win32 boundary; W functions are called with these.
#pragma once

#include <string>
#include <string_view>

std::wstring WideFromGbk(std::string_view gbk);
std::string GbkFromWide(std::wstring_view wide);
