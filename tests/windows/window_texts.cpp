// Prints what a user reads on the shown windows of the Wine prefix it runs in: a line
// "window<TAB>title" for every shown top-level window, then "<TAB>class<TAB>text" for each of
// its shown controls, in UTF-8. The tests read the installer's pages and messages with it.
#include <cstdio>
#include <string>
#include <windows.h>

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
    return 0;
}
