#pragma once

#include "tests/support/StartedProgram.h"

#include <QLabel>
#include <QObject>
#include <QString>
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

    /// The window the tests call `name`: "main", "results", "About", "keys" or "quotations".
    QWidget* window(const QString& name) const;
    /// The control `name` of the main window, none for an empty name; a missing one ends the run.
    template <typename T = QWidget> T* mainChild(const QString& name) const {
        if (name.isEmpty())
            return nullptr;
        T* found = form1->findChild<T*>(name);
        if (!found)
            qFatal("no %s in the main window", qPrintable(name));
        return found;
    }
    /// The text of the label `name` of the main window.
    QString mainText(const QString& name) const { return mainChild<QLabel>(name)->text(); }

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
