#pragma once

#include "Program.h"
#include "Unit1.h"
#include "Unit6.h"

#include <cstdint>
#include <memory>

/// The whole program as start-up builds it and shown, with every timer ticked only by hand and
/// the generator pinned to `seed`.
inline std::unique_ptr<shell::Program> StartProgram(std::uint32_t seed) {
    auto program = std::make_unique<shell::Program>();
    TForm1& main = program->Form1();
    main.Timer1->setManual(true);
    main.Timer2->setManual(true);
    program->Form6().Timer1->setManual(true);
    main.Random().Seed(seed);
    program->Show();
    return program;
}
