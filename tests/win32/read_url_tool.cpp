// ReadUrl from the command line, for read_url_test.py: reads the address
// given and prints one JSON line with the time it took, the size and the
// bytes in hexadecimal.
#include "runtime/runtime.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: read_url_tool ADDRESS\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const Bytes body = ReadUrl(argv[1]);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::string hex;
    hex.reserve(body.size() * 2);
    for (const std::byte b : body) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[std::to_integer<unsigned>(b) >> 4];
        hex += digits[std::to_integer<unsigned>(b) & 15];
    }
    std::printf("{\"ms\": %lld, \"size\": %zu, \"hex\": \"%s\"}\n", static_cast<long long>(ms), body.size(),
                hex.c_str());
    return 0;
}
