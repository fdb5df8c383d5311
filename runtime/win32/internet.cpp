// ReadUrl on WinINet. The request runs on a worker thread while the calling
// thread waits for it with a deadline: a time-out on a WinINet handle starts
// again with every byte, so a server that drips bytes would hold a read for
// as long as it likes, and a name lookup honours no time-out at all. At the
// deadline the waiting thread closes the handles, which ends a read that is
// still pending, and returns with the bytes that had arrived.
#include "runtime/runtime.h"
#include "runtime/win32/codepage_win32.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Request, connection, session: children first, so each is closed before
// the handle it came from.
using HandleSet = std::array<HINTERNET, 3>;

// What the worker and the waiting thread share; the worker may outlive the
// wait, so both hold it.
struct Transfer {
    std::mutex m;
    std::condition_variable finishedSignal;
    bool finished = false;
    bool abandoned = false;  // the waiting thread has returned: touch nothing more
    Bytes body;
    HandleSet handles{};
    Clock::time_point deadline;

    // Both threads call it, under the lock: whoever comes first closes them.
    HandleSet TakeHandles() { return std::exchange(handles, HandleSet{}); }
};

void Close(const HandleSet& open)
{
    for (const HINTERNET h : open)
        if (h) ::InternetCloseHandle(h);
}

enum Slot { kRequest, kConnection, kSession };

// Hands a new handle to the transfer and gives it back; nullptr (and the
// handle closed) when the waiting thread has already given up. After that
// the worker uses its own copy: once the waiting thread has closed it, a
// call with it fails, and the worker asks before each call whether to go on.
HINTERNET Keep(Transfer& t, Slot slot, HINTERNET h)
{
    std::lock_guard lock(t.m);
    if (!h) return nullptr;
    if (t.abandoned) {
        ::InternetCloseHandle(h);
        return nullptr;
    }
    t.handles[slot] = h;
    return h;
}

bool Live(Transfer& t)
{
    std::lock_guard lock(t.m);
    return !t.abandoned;
}

// Connect, send and receive time-outs on the handles that honour them (the
// connection's and the request's; the session's are not passed on), no
// longer than what is left before the deadline.
void LimitWaits(HINTERNET h, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    DWORD ms = static_cast<DWORD>(std::clamp<long long>(left, 1, kReadUrlTimeLimitMs));
    for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                               INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionW(h, option, &ms, sizeof(ms));
}

void Fetch(const std::shared_ptr<Transfer>& t, const std::wstring& url)
{
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = 1;  // non-zero: point into url
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return;
    if (parts.dwHostNameLength == 0) return;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty() || path.front() != L'/') path.insert(0, 1, L'/');

    const HINTERNET session =
        Keep(*t, kSession, ::InternetOpenW(L"Tintora/1.3", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return;
    LimitWaits(session, t->deadline);
    // No user name or password from the address: nothing is sent but the GET.
    const HINTERNET connection = Keep(
        *t, kConnection,
        ::InternetConnectW(session, host.c_str(), parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return;
    LimitWaits(connection, t->deadline);

    const wchar_t* anyType[] = {L"*/*", nullptr};
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
    const HINTERNET request =
        Keep(*t, kRequest, ::HttpOpenRequestW(connection, L"GET", path.c_str(), L"HTTP/1.0", nullptr, anyType, flags, 0));
    if (!request) return;
    LimitWaits(request, t->deadline);

    if (!Live(*t) || !::HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return;
    // The body whatever the status code.
    char buffer[4096];
    while (true) {
        DWORD want = 0;
        {
            std::lock_guard lock(t->m);
            if (t->abandoned) return;
            want = static_cast<DWORD>(std::min(sizeof(buffer), kReadUrlMaxBytes - t->body.size()));
        }
        if (want == 0) return;
        // A read of a whole block waits until the block is full, so ask what
        // has arrived first (this waits for at least one byte) and read no
        // more than that: every byte that came is in the body when the
        // deadline cuts the transfer.
        DWORD ready = 0;
        if (!::InternetQueryDataAvailable(request, &ready, 0, 0) || ready == 0) return;
        DWORD got = 0;
        if (!::InternetReadFile(request, buffer, std::min(want, ready), &got) || got == 0) return;
        std::lock_guard lock(t->m);
        if (t->abandoned) return;
        const auto* bytes = reinterpret_cast<const std::byte*>(buffer);
        t->body.insert(t->body.end(), bytes, bytes + std::min<std::size_t>(got, want));
    }
}

}  // namespace

Bytes ReadUrl(const std::string& address)
{
    auto t = std::make_shared<Transfer>();
    t->deadline = Clock::now() + std::chrono::milliseconds(kReadUrlTimeLimitMs);
    const std::wstring url = WideFromGbk(address);
    try {
        std::thread([t, url] {
            Fetch(t, url);
            HandleSet open;
            {
                std::lock_guard lock(t->m);
                t->finished = true;
                open = t->TakeHandles();
            }
            t->finishedSignal.notify_all();
            // Closing may take its time (WinINet may read what is left of
            // the answer first): the waiting thread has the body already.
            Close(open);
        }).detach();
    } catch (const std::system_error&) {
        return {};  // no thread: no request could be made
    }
    HandleSet open;
    Bytes body;
    {
        std::unique_lock lock(t->m);
        if (!t->finishedSignal.wait_until(lock, t->deadline, [&] { return t->finished; })) {
            t->abandoned = true;
            open = t->TakeHandles();
        }
        body = std::move(t->body);
    }
    // Ends a read or connection attempt that is still pending on the worker.
    Close(open);
    return body;
}
