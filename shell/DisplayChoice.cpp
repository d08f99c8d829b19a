/*
 * Decides which Qt platform to ask for, or puts into words why no window can be opened. The choice
 * rests only on the surroundings handed in, so the caller has to probe the displays first. Each
 * platform check yields a reason, empty when the platform is usable, and the choice either stops
 * at a usable one or joins the reasons into one bilingual line. The remaining functions word
 * failures that show only once Qt has been tried.
 */
#include "shell/DisplayChoice.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace shell {
namespace {

/// Why one platform cannot open a window, in both languages; empty halves when it can.
struct Reason {
    std::string russian;
    // This half alone is tested for emptiness and compared for duplicates, so both halves must be
    // filled or left empty together.
    std::string english;
};

// An unset DISPLAY is reported first, as there is then no server name to quote.
Reason XReason(const DisplaySurroundings& s) {
    if (s.xDisplay.empty())
        return {"переменная DISPLAY не задана", "DISPLAY is not set"};
    if (!s.xAnswers)
        return {"X-сервер «" + s.xDisplay + "» не отвечает",
                "the X server \"" + s.xDisplay + "\" does not answer"};
    return {};
}

Reason WaylandReason(const DisplaySurroundings& s) {
    // An inherited connection takes the place of the display name, so when it is set the failure
    // is blamed on it and not on the compositor.
    if (!s.waylandAnswers && !s.waylandSocket.empty())
        return {"WAYLAND_SOCKET «" + s.waylandSocket + "» не является соединением с Wayland",
                "WAYLAND_SOCKET \"" + s.waylandSocket + "\" is no Wayland connection"};
    if (!s.waylandAnswers)
        return {"Wayland-композитор «" + s.waylandDisplay + "» не найден",
                "no Wayland compositor at \"" + s.waylandDisplay + "\""};
    if (!s.waylandPluginInstalled)
        return {"модуль Qt для Wayland не установлен (пакет qt6-wayland)",
                "Qt's Wayland plugin is not installed (package qt6-wayland)"};
    return {};
}

/// The plugin names of a platform list such as "wayland;xcb" or "offscreen:configfile=c.json",
/// lower-cased as Qt reads them.
std::vector<std::string> PluginNames(const std::string& platforms) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The end itself is a valid start: after a closing ";" it yields one empty name, which is
    // dropped below.
    while (start <= platforms.size()) {
        // Without the clamp, a missing ";" would give npos, and adding 1 would wrap the start to 0
        // and loop forever. For "wayland;xcb" the ends are 7 and 11, and start 12 stops the loop.
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        std::string name = platforms.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        // The unsigned char matters: std::tolower is undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!name.empty())
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

std::string Missing(const std::string& platform, const std::vector<Reason>& reasons) {
    std::string russian = "Lumivex: не удаётся открыть окно";
    std::string english = "Cannot open a window";
    if (!platform.empty()) {
        russian += " на платформе «" + platform + "»";
        english += " on the platform \"" + platform + "\"";
    }
    // A colon opens the list and commas continue it, as in "Cannot open a window: DISPLAY is not
    // set, Qt's Wayland plugin is not installed (package qt6-wayland)."
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        russian += (i ? ", " : ": ") + reasons[i].russian;
        english += (i ? ", " : ": ") + reasons[i].english;
    }
    return russian + ". " + english + ".";
}

} // namespace

DisplayChoice ChooseDisplay(const DisplaySurroundings& s) {
    const std::string& chosen =
        s.platformArgument.empty() ? s.platformVariable : s.platformArgument;
    if (!chosen.empty()) {
        // The user's choice stands; only the two platforms that need a display are checked,
        // and any one of a list that can open a window will do.
        std::vector<Reason> reasons;
        for (const std::string& name : PluginNames(chosen)) {
            // The prefix also takes in variants such as "wayland-egl". Any other name gets an
            // empty reason and so ends the search as usable.
            const Reason r = name == "xcb"                 ? XReason(s)
                             : name.starts_with("wayland") ? WaylandReason(s)
                                                           : Reason{};
            if (r.english.empty())
                return {};
            // "wayland;wayland-egl" fails twice for one cause, which is then told once.
            const bool known = std::any_of(reasons.begin(), reasons.end(),
                                           [&](const Reason& k) { return k.english == r.english; });
            if (!known)
                reasons.push_back(r);
        }
        // Reached when the list holds no names at all, such as ";"; the decision is then left to
        // Qt.
        if (reasons.empty())
            return {};
        return {{}, Missing(chosen, reasons)};
    }
    if (XReason(s).english.empty())
        return {"xcb", {}};
    if (WaylandReason(s).english.empty())
        return {"wayland", {}};
    // Both checks have failed here, so both reasons are given, with no platform named because none
    // was chosen.
    return {{}, Missing({}, {XReason(s), WaylandReason(s)})};
}

std::string NoPlatformStarted(const std::string& platform) {
    return Missing(platform, {{"ни один модуль платформы Qt не запустился",
                               "no Qt platform plugin would start"}});
}

bool DrawsWidgets(const std::string& platform) {
    // The comparison is case-sensitive, so it needs the name as Qt reports it, not as the user
    // typed it.
    return platform != "vkkhrdisplay";
}

std::string NoScreen(const std::string& platform) {
    // The Russian pronoun refers to the platform named earlier in the line, so the sentence needs
    // a non-empty name; the same holds for NoWindowShown.
    return Missing(platform, {{"у неё нет экрана", "it has no screen"}});
}

std::string NoWindowShown(const std::string& platform) {
    return Missing(platform,
                   {{"она не показывает окна программы", "it cannot show the program's windows"}});
}

} // namespace shell
