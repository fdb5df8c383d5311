// Which addresses the run time may hand to the shell to open.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kMaxWebAddressLength = 2048;

// True only for a well-formed absolute http:// or https:// address, the scheme in
// any case. The shell opens far more than web pages - files, UNC shares, settings
// pages, search queries, script URLs - and the addresses we open come partly from
// a text fetched over the network, so everything else is refused:
// - at most kMaxWebAddressLength bytes, only printable ASCII (0x21..0x7E), no
//   backslash anywhere (the shell reads it as a path separator);
// - a non-empty host of letters, digits, "-" and "." without empty labels (one
//   trailing dot allowed), or a bracketed IPv6 literal; an optional ":port" of
//   1..65535; no user name or password (no "@" before the path);
// - path, query and fragment of the characters a URI allows unencoded (so no
//   quote, "<", ">", "^", "`", "{", "|", "}", "[" or "]"), "%" only before two
//   hexadecimal digits, and at most one "#". A quote could otherwise end the
//   quoted argument in a browser's registered command line.
// Non-ASCII bytes are refused rather than percent-encoded: the shell would read
// them in the system code page, and a host spelled in look-alike letters is
// exactly what a user cannot check.
bool IsOpenableWebAddress(std::string_view address);
