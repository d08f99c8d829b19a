#pragma once

#include "quotes/Unit6.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "trials/Random.h"

#include <cstdint>
#include <memory>

/// The generator a started program draws from, built before the program that refers to it.
struct PinnedDraws {
    trials::SeededRandom random;
};

/// The whole program as start-up builds it, drawing from a generator pinned to a seed, which the
/// test reads ahead to foresee the next card.
class StartedProgram : public PinnedDraws, public shell::Program {
public:
    explicit StartedProgram(std::uint32_t seed)
        : PinnedDraws{trials::SeededRandom(seed)}
        , shell::Program(random) {}

    /// Whether the next card the main window opens will be white.
    bool NextCardIsWhite() const { return random.Peek(2) == 0; }
};

/// The whole program as start-up builds it and shown, with every timer ticked only by hand and
/// the generator pinned to `seed`.
inline std::unique_ptr<StartedProgram> StartProgram(std::uint32_t seed) {
    auto program = std::make_unique<StartedProgram>(seed);
    TForm1& form1 = program->Form1();
    form1.Timer1->setManual(true);
    form1.Timer2->setManual(true);
    program->Form6().Timer1->setManual(true);
    program->Show();
    return program;
}
