#pragma once

#include <memory>

namespace trials {
class Practice;
class RandomSource;
} // namespace trials

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm6;

namespace ui {
class TaskBar;
} // namespace ui

namespace shell {

class Announcer;
class MainWindowLink;
class QuotesLink;
class TimerLink;

/// The whole program: what its windows share (the generator, the trial timers' links and the
/// practice run) and every window, created at start-up in a fixed order and kept until it ends.
class Program {
public:
    /// The program as it ships, drawing from its own generator seeded from the clock.
    Program();
    /// The program drawing from `random`, which must outlive it: a test or a benchmark pins the
    /// draws this way.
    explicit Program(trials::RandomSource& random);
    ~Program();

    trials::RandomSource& Random() const { return random_; }
    trials::Practice& Practice() const { return *practice_; }
    /// What the practice run shows on the main window through.
    MainWindowLink& Form1Link() const { return *form1Link_; }

    TForm1& Form1() const { return *form1_; }
    TForm2& Form2() const { return *form2_; }
    TForm3& Form3() const { return *form3_; }
    TForm4& Form4() const { return *form4_; }
    TForm6& Form6() const { return *form6_; }
    shell::Announcer& Announcer() const { return *announcer_; }

    /// Shows the main window; the others appear as the user asks for them.
    void Show();

private:
    void Build();

    // Declared in the order of building, so that each goes before what it refers to.
    std::unique_ptr<trials::RandomSource> ownRandom_;
    trials::RandomSource& random_;
    // Before the windows, which it owns on Windows: it goes after them.
    std::unique_ptr<ui::TaskBar> taskBar_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<MainWindowLink> form1Link_;
    std::unique_ptr<TimerLink> revealLink_;
    std::unique_ptr<TimerLink> hideLink_;
    std::unique_ptr<shell::Announcer> announcer_;
    std::unique_ptr<trials::Practice> practice_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<QuotesLink> quotesLink_;
    std::unique_ptr<TForm6> form6_;
};

/// Name, style and fonts of the running application; call once a QApplication exists.
void ConfigureApplication();

/// Sets up the application, runs it and returns its exit code.
int Run(int argc, char** argv);

} // namespace shell
