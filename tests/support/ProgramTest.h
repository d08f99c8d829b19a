#pragma once

#include "tests/support/StartedProgram.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm6;

/// The fixture of every window test: before each case it starts the whole program with its timers
/// ticked by hand and its generator pinned to the seed, finds each window by its form name and
/// waits until the main window has the keyboard; after each case it ends the program. A test class
/// derives from it and names its seed, or none to start its programs itself.
class ProgramTest : public QObject {
    Q_OBJECT
public:
    explicit ProgramTest(std::optional<std::uint32_t> seed)
        : seed_(seed) {}

protected:
    /// Ends the running program, if any, and starts a fresh one drawing from `seed`.
    void startProgram(std::uint32_t seed);
    void endProgram();

    std::unique_ptr<StartedProgram> program;
    TForm1* form1 = nullptr;
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    TForm6* form6 = nullptr;

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    std::optional<std::uint32_t> seed_;
};
