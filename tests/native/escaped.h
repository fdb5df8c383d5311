// Shows bytes >= 0x80 and control bytes as escapes, so a failing row of GBK
// bytes (well-formed or not) can be read.
#pragma once

#include <cstdio>
#include <string>

inline std::string Escaped(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown;
}
