// Native twin of win32/codepage.cpp, for the portable run time's tests.
#include "runtime/codepage.h"

#include <iconv.h>

#include <stdexcept>
#include <vector>

namespace {
// Converts the whole text in one call or throws; no partial result is returned.
std::string Convert(std::string_view in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
    std::vector<char> src(in.begin(), in.end());
    // Room enough both ways: a two-byte GBK character becomes three bytes in UTF-8, and the other
    // direction shrinks it.
    std::string out(in.size() * 2 + 4, '\0');
    char* inPtr = src.data();
    std::size_t inLeft = src.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is tested, so the throw below doesn't leak the descriptor.
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("text not convertible");
    // outLeft is the unused room; cutting it off leaves just the bytes written.
    out.resize(out.size() - outLeft);
    return out;
}
}  // namespace

std::string Gbk(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8"); }
std::string Utf8FromGbk(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK"); }
