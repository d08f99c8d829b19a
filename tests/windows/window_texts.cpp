// Prints what a user reads on the shown windows of the Wine prefix it runs in: a line
// "window<TAB>title" for every shown top-level window, then "<TAB>class<TAB>text" for each of
// its shown controls, in UTF-8; and "process<TAB>name" for every process, which Wine's own
// tasklist does not tell. The tests read the installer's pages and messages with it.
#include <cstdio>
#include <string>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace {

void print(const std::wstring& line) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), utf8.data(), size, nullptr,
                        nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}

std::wstring text(HWND window) {
    // WM_GETTEXT, unlike GetWindowText, also reads the controls of another process.
    wchar_t buffer[1024] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(std::size(buffer)), LPARAM(buffer),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    std::wstring s(buffer);
    for (auto& c : s) {
        if (c == L'\r' || c == L'\n' || c == L'\t')
            c = L' ';
    }
    return s;
}

BOOL CALLBACK control(HWND window, LPARAM) {
    if (IsWindowVisible(window)) {
        wchar_t name[128] = {};
        GetClassNameW(window, name, int(std::size(name)));
        print(L"\t" + std::wstring(name) + L"\t" + text(window));
    }
    return TRUE;
}

BOOL CALLBACK topLevel(HWND window, LPARAM) {
    if (IsWindowVisible(window)) {
        print(L"window\t" + text(window));
        EnumChildWindows(window, control, 0);
    }
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(topLevel, 0);
    const HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W process = {};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(processes, &process); more;
         more = Process32NextW(processes, &process))
        print(L"process\t" + std::wstring(process.szExeFile));
    CloseHandle(processes);
    return 0;
}
