// What Windows (Wine) itself knows of the windows on its desktop, for the tests under Wine:
//   lumivex_window_report windows   every top-level window, topmost first, one a line:
//                                   handle, visible, owner, extended styles, left, top, right,
//                                   bottom, the client area's left and top, title; the
//                                   foreground window's line is marked
//   lumivex_window_report taskbar   the buttons of the task bar of Wine's own desktop, left to
//                                   right: the handle of the window each stands for, its rect on
//                                   the screen and the window's title
//   lumivex_window_report cover     a window that covers the screen and takes the activation,
//                                   until the process is ended
//   lumivex_window_report close TITLE
//                                   "Close" from the task bar's menu of the shown window without
//                                   an owner that bears TITLE
// Fields are separated by tabs; titles are UTF-8.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string title(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return utf8(buffer);
}

std::string styles(HWND hwnd) {
    const auto ex = DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    std::string out;
    for (auto [bit, name] : {std::pair{DWORD(WS_EX_APPWINDOW), "APPWINDOW"},
                             std::pair{DWORD(WS_EX_TOOLWINDOW), "TOOLWINDOW"},
                             std::pair{DWORD(WS_EX_NOACTIVATE), "NOACTIVATE"},
                             std::pair{DWORD(WS_EX_TOPMOST), "TOPMOST"}})
        if (ex & bit) {
            if (!out.empty())
                out += ',';
            out += name;
        }
    return out.empty() ? "-" : out;
}

void print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}

BOOL CALLBACK listWindow(HWND hwnd, LPARAM) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    print("%p\t%d\t%p\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s%s\n", static_cast<void*>(hwnd),
          IsWindowVisible(hwnd) ? 1 : 0, static_cast<void*>(GetWindow(hwnd, GW_OWNER)),
          styles(hwnd).c_str(), r.left, r.top, r.right, r.bottom, client.x, client.y,
          title(hwnd).c_str(), hwnd == GetForegroundWindow() ? "\t(foreground)" : "");
    return TRUE;
}

struct Button {
    HWND window;
    RECT rect;
};

BOOL CALLBACK collectButton(HWND child, LPARAM found) {
    // Each button's control id is the handle of the window it stands for; 0 is the Start button.
    const auto window = reinterpret_cast<HWND>(GetWindowLongPtrW(child, GWLP_ID));
    if (window && IsWindowVisible(child)) {
        RECT r{};
        GetWindowRect(child, &r);
        reinterpret_cast<std::vector<Button>*>(found)->push_back({window, r});
    }
    return TRUE;
}

int taskbar() {
    const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray || !IsWindowVisible(tray)) {
        std::fprintf(stderr, "no task bar on this desktop\n");
        return 1;
    }
    std::vector<Button> buttons;
    EnumChildWindows(tray, collectButton, reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end(),
              [](const Button& a, const Button& b) { return a.rect.left < b.rect.left; });
    for (const Button& b : buttons)
        print("%p\t%ld\t%ld\t%ld\t%ld\t%s\n", static_cast<void*>(b.window), b.rect.left, b.rect.top,
              b.rect.right, b.rect.bottom, title(b.window).c_str());
    return 0;
}

int cover() {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.lpszClassName = L"LumivexTestCover";
    c.hbrBackground = HBRUSH(GetStockObject(GRAY_BRUSH));
    RegisterClassW(&c);
    const HWND hwnd = CreateWindowExW(
        0, c.lpszClassName, L"cover", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN) - 40, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

int close(const char* title) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, title, -1, nullptr, 0);
    std::wstring wanted(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, title, -1, wanted.data(), n);
    wanted.resize(wcslen(wanted.c_str()));
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t buffer[512] = {};
        GetWindowTextW(h, buffer, 512);
        if (IsWindowVisible(h) && !GetWindow(h, GW_OWNER) && wanted == buffer) {
            PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
    }
    std::fprintf(stderr, "no shown window without an owner titled %s\n", title);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc >= 2 ? argv[1] : "";
    int code = 2;
    if (what == "windows") {
        EnumWindows(listWindow, 0);
        code = 0;
    } else if (what == "taskbar") {
        code = taskbar();
    } else if (what == "cover") {
        code = cover();
    } else if (what == "close" && argc == 3) {
        code = close(argv[2]);
    } else {
        std::fprintf(stderr, "usage: %s windows|taskbar|cover|close TITLE\n", argv[0]);
    }
    std::fflush(stdout);
    return code;
}
