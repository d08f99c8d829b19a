#pragma once

#include "shell/DisplayChoice.h"

#include <string>

namespace shell {

/// The user's choice of platform from the environment and the command line, and whether the X
/// server and the Wayland compositor they name answer now.
DisplaySurroundings LookAround(int argc, char** argv);

/// Chooses the platform before Qt starts one: on success Qt is pointed at it; otherwise the
/// missing part is told in one line on the standard error and false is returned.
bool PrepareDisplay(int argc, char** argv);

/// Closes the connection with which PrepareDisplay found the X server answering; call it once
/// the QApplication exists, so that the server never sees its last client leave in between.
void EndDisplayProbe();

/// With no session bus to be found, keeps D-Bus from starting one on demand when Qt asks for
/// it: an autolaunched bus writes under the home folder and outlives the program.
void LeaveNoSessionBusBehind();

/// From its making until the start is told ended, Qt's messages are held back, so that a start
/// that fails says why in the program's one line alone and ends with status 1, Qt's abort for
/// want of a platform included; a start that succeeds passes them on in their order.
class StartGuard {
public:
    /// `argc` and `argv` as Qt gets them, for the platform they ask for.
    StartGuard(int argc, char** argv);
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    /// The QApplication is made: Qt's giving up from now on is no longer a platform's failure
    /// to start, and is told as Qt tells it.
    void ApplicationMade();
    /// The start went well: the messages held so far go on, and every later one with them.
    void Started();
    /// The start failed: `line` is told, Qt's held messages are dropped, and the program ends
    /// with status 1 at once.
    [[noreturn]] static void Fail(const std::string& line);
};

} // namespace shell
