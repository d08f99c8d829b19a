#pragma once

#include <string>

namespace shell {

/// What a start finds of the displays it could open its windows on: the user's own choice of
/// Qt platform, if any, and whether an X server and a Wayland compositor answer.
struct DisplaySurroundings {
    /// QT_QPA_PLATFORM as set; empty when unset.
    std::string platformVariable;
    /// The value of a -platform argument; empty when there is none. It wins over the variable.
    std::string platformArgument;

    /// DISPLAY as set; empty when unset.
    std::string xDisplay;
    bool xAnswers = false;

    /// The compositor's socket name (WAYLAND_DISPLAY, or the name a client takes without it).
    std::string waylandDisplay;
    /// WAYLAND_SOCKET as set, the number of an inherited connection, which a client takes
    /// instead of the display name; empty when unset.
    std::string waylandSocket;
    bool waylandAnswers = false;
    /// Whether Qt's plugin for Wayland is installed where Qt looks for it.
    bool waylandPluginInstalled = false;
};

/// How to start: the platform to hand Qt, or why no window can be opened.
struct DisplayChoice {
    /// The platform to ask Qt for; empty to leave Qt's own choice (or the user's) alone.
    std::string platform;
    /// One line, in Russian and English, saying what is missing; empty when a display is there.
    std::string missing;
};

/// Windows place themselves where they are designed to be, which X allows and Wayland does not:
/// unless the user chose a platform, X is taken wherever it answers (XWayland included), and
/// Wayland only where it is the one display there.
DisplayChoice ChooseDisplay(const DisplaySurroundings& s);

/// The line for a start in which Qt found no platform plugin that would start; `platform` is
/// the one asked for, if any.
std::string NoPlatformStarted(const std::string& platform);

/// The line for a platform that started with no screen to show a window on.
std::string NoScreen(const std::string& platform);

/// Whether windows of widgets show on the Qt platform of this name (as Qt names the one it
/// started). One made for Vulkan alone (vkkhrdisplay) starts and takes them, but shows nothing.
bool DrawsWidgets(const std::string& platform);

/// The line for a platform that started but cannot show the program's windows (one for Vulkan
/// surfaces alone, say).
std::string NoWindowShown(const std::string& platform);

} // namespace shell
