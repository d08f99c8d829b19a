/*
 * Checks which Qt platform ChooseDisplay names for a start and what it reports when no window can
 * open. Small builder functions make DisplaySurroundings as plain values and can be nested, so
 * each case describes its displays without needing them on the machine. One table checks the
 * platform and whether a start is usable, and a second test compares the complete messages.
 */
#include "shell/DisplayChoice.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using shell::ChooseDisplay;
using shell::DisplaySurroundings;

// The displays a start can meet. XWayland is an X server like any other to the program.
DisplaySurroundings Nothing() {
    // The compositor's name is set although nothing answers there, because the message for the
    // user quotes it. X stays unset here.
    DisplaySurroundings s;
    s.waylandDisplay = "wayland-0";
    return s;
}
// Takes and returns a copy, as the other builders do, so they can be combined freely without one
// case changing another.
DisplaySurroundings WithX(DisplaySurroundings s) {
    s.xDisplay = ":0";
    s.xAnswers = true;
    return s;
}
DisplaySurroundings Wayland() {
    DisplaySurroundings s = Nothing();
    s.waylandAnswers = true;
    s.waylandPluginInstalled = true;
    return s;
}
DisplaySurroundings X() {
    return WithX(Nothing());
}
DisplaySurroundings WaylandWithXWayland() {
    return WithX(Wayland());
}

// Sets both ways of choosing a platform, so that a case can let them disagree: with "xcb" in the
// variable and "wayland" as the argument, the argument has to win.
DisplaySurroundings Choosing(DisplaySurroundings s, std::string variable,
                             std::string argument = {}) {
    s.platformVariable = std::move(variable);
    s.platformArgument = std::move(argument);
    return s;
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct Case {
    const char* name;
    DisplaySurroundings surroundings;
    std::string platform; // what Qt is pointed at; empty: its own or the user's choice
    bool usable;
    // GoogleTest finds this function by the type of its argument and prints the name on a failure,
    // in place of the raw bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class ChoiceOfPlatform : public testing::TestWithParam<Case> {};

TEST_P(ChoiceOfPlatform, FollowsTheDisplaysThereAndTheUsersChoice) {
    const Case& c = GetParam();
    const shell::DisplayChoice choice = ChooseDisplay(c.surroundings);
    EXPECT_EQ(choice.platform, c.platform);
    // The message is empty exactly when a window can open, so its being empty is what tells a
    // caller that the start is usable.
    EXPECT_EQ(choice.missing.empty(), c.usable) << choice.missing;
    // An unusable start must not name a platform as well.
    EXPECT_TRUE(c.usable || choice.platform.empty());
}

DisplaySurroundings PluginMissing(DisplaySurroundings s) {
    s.waylandPluginInstalled = false;
    return s;
}

// An inherited Wayland connection (WAYLAND_SOCKET) that is none: not open, or not a socket.
DisplaySurroundings DeadSocket(DisplaySurroundings s) {
    s.waylandSocket = "99";
    s.waylandAnswers = false;
    return s;
}

// A display that is named but does not answer is not the same as one that is unset: no platform is
// gained by it, but the message differs.
DisplaySurroundings NoServerAt(DisplaySurroundings s, std::string display) {
    s.xDisplay = std::move(display);
    s.xAnswers = false;
    return s;
}

// An empty platform with true means that the user's choice is left to Qt. A choice that cannot
// work is not replaced by one that could: "xcb" on Wayland alone is unusable although the
// compositor answers. In a list one answering platform is enough, so "xcb;wayland" is usable
// there.
INSTANTIATE_TEST_SUITE_P(
    Starts, ChoiceOfPlatform,
    testing::Values(
        // Nothing chosen: X wherever it answers, so that windows keep their designed places.
        Case{"X_alone", X(), "xcb", true},
        Case{"Wayland_with_XWayland", WaylandWithXWayland(), "xcb", true},
        Case{"Wayland_alone", Wayland(), "wayland", true},
        Case{"Wayland_and_a_DISPLAY_with_no_server", NoServerAt(Wayland(), ":5"), "wayland", true},
        Case{"Wayland_alone_without_the_plugin", PluginMissing(Wayland()), "", false},
        Case{"XWayland_when_the_Wayland_plugin_is_missing", PluginMissing(WaylandWithXWayland()),
             "xcb", true},
        Case{"nothing", Nothing(), "", false},
        Case{"a_DISPLAY_with_no_server", NoServerAt(Nothing(), ":5"), "", false},
        Case{"a_dead_WAYLAND_SOCKET", DeadSocket(Nothing()), "", false},
        Case{"X_beside_a_dead_WAYLAND_SOCKET", DeadSocket(X()), "xcb", true},
        // The user's choice stands, by variable or by argument; it is checked only where it
        // needs a display.
        Case{"Wayland_chosen_with_XWayland_there", Choosing(WaylandWithXWayland(), "wayland"), "",
             true},
        Case{"Wayland_chosen_without_a_compositor", Choosing(X(), "wayland"), "", false},
        Case{"wayland_egl_chosen_without_a_compositor", Choosing(X(), "wayland-egl"), "", false},
        Case{"X_chosen_on_Wayland_alone", Choosing(Wayland(), "xcb"), "", false},
        Case{"X_chosen_by_argument", Choosing(Wayland(), "", "xcb"), "", false},
        Case{"the_argument_over_the_variable", Choosing(Wayland(), "xcb", "wayland"), "", true},
        Case{"a_list_one_of_which_answers", Choosing(Wayland(), "xcb;wayland"), "", true},
        Case{"a_list_none_of_which_answers", Choosing(Nothing(), "wayland;xcb"), "", false},
        Case{"a_name_in_capitals_with_options", Choosing(Nothing(), "XCB:foo=1"), "", false},
        Case{"offscreen_without_a_display", Choosing(Nothing(), "offscreen:configfile=c.json"), "",
             true},
        Case{"a_platform_of_its_own_kind", Choosing(Nothing(), "vnc"), "", true}),
    CaseName());

// What a user reads when no window can open: one line, Russian then English.
TEST(MissingDisplay, SaysWhatIsMissingInOneLine) {
    // The lines are compared whole, so the order of the reasons counts too. With nothing chosen
    // DISPLAY comes before Wayland; with a list the reasons follow the list, so
    // "wayland-egl;xcb;wayland" gives the Wayland reason first and does not repeat it for the
    // third entry.
    const struct {
        DisplaySurroundings surroundings;
        std::string line;
    } cases[] = {
        {Nothing(), "Lumivex: не удаётся открыть окно: переменная DISPLAY не задана, "
                    "Wayland-композитор «wayland-0» не найден. Cannot open a window: DISPLAY is "
                    "not set, no Wayland compositor at \"wayland-0\"."},
        {NoServerAt(Nothing(), ":5"),
         "Lumivex: не удаётся открыть окно: X-сервер «:5» не отвечает, Wayland-композитор "
         "«wayland-0» не найден. Cannot open a window: the X server \":5\" does not answer, no "
         "Wayland compositor at \"wayland-0\"."},
        {Choosing(X(), "wayland"),
         "Lumivex: не удаётся открыть окно на платформе «wayland»: Wayland-композитор "
         "«wayland-0» не найден. Cannot open a window on the platform \"wayland\": no Wayland "
         "compositor at \"wayland-0\"."},
        {PluginMissing(Wayland()),
         "Lumivex: не удаётся открыть окно: переменная DISPLAY не задана, модуль Qt для Wayland "
         "не установлен (пакет qt6-wayland). Cannot open a window: DISPLAY is not set, Qt's "
         "Wayland plugin is not installed (package qt6-wayland)."},
        {DeadSocket(Nothing()),
         "Lumivex: не удаётся открыть окно: переменная DISPLAY не задана, WAYLAND_SOCKET «99» не "
         "является соединением с Wayland. Cannot open a window: DISPLAY is not set, "
         "WAYLAND_SOCKET \"99\" is no Wayland connection."},
        // Each reason once, however many of the list's platforms it stops.
        {Choosing(Nothing(), "wayland-egl;xcb;wayland"),
         "Lumivex: не удаётся открыть окно на платформе «wayland-egl;xcb;wayland»: "
         "Wayland-композитор «wayland-0» не найден, переменная DISPLAY не задана. Cannot open a "
         "window on the platform \"wayland-egl;xcb;wayland\": no Wayland compositor at "
         "\"wayland-0\", DISPLAY is not set."},
    };
    // EXPECT lets the loop go on after a mismatch, so one run shows all the lines that differ.
    for (const auto& c : cases) {
        const std::string missing = ChooseDisplay(c.surroundings).missing;
        EXPECT_EQ(missing, c.line);
        // Holds the expected texts to one line as well: a line break written into both the program
        // and the table would pass the comparison above.
        EXPECT_EQ(missing.find('\n'), std::string::npos);
    }
}

} // namespace
