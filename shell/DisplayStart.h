#pragma once

#include "shell/DisplayChoice.h"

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

/// While it lives, Qt's giving up on every platform plugin ends the program with status 1 and
/// one line instead of an abort, for the failures no look beforehand can foresee.
class PlatformFailureGuard {
public:
    PlatformFailureGuard();
    ~PlatformFailureGuard();
    PlatformFailureGuard(const PlatformFailureGuard&) = delete;
    PlatformFailureGuard& operator=(const PlatformFailureGuard&) = delete;
};

} // namespace shell
