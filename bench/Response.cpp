// Response of the real program, built from its own libraries and run with its real timers: from
// an input event to the card painted in the colour the core drew, and from that paint to the
// card painted covered again.
//
//   bench_response --trials N [--delay on|off] [--seed S]
//
// A trial waits a random 20 to 80 ms after the card was covered, takes the time, then presses
// the white or black answer key on the focused "+" button or clicks the white or black target
// (trials alternate between the two). A paint counts once the whole paint pass that drew the card
// has returned, with the X server made to process it (a round trip) when the platform is xcb.
// With the delay option off every other trial chooses again while the card is open, 50 to 400 ms
// after it was painted, as a quick player would; that second card is covered when the first
// one's half second runs out, so its time open is reported apart.
//
// Prints one sample a line: "response key MS", "response click MS", "cover MS",
// "cover-second MS", then "done TRIALS" at the end.
#include "bench/Harness.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "trials/Practice.h"
#include "trials/Random.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

using bench::nowMs;

const QColor Covered(192, 192, 192);

class Trials {
public:
    Trials(TForm1& main, const ::trials::Practice& practice, int trials, bool delay, unsigned seed)
        : main_(main)
        , practice_(practice)
        , trials_(trials)
        , delay_(delay)
        , random_(seed) {}

    void begin() { scheduleChoice(uniform(20, 80)); }

    void painted(const QColor& fill, double at) {
        if (phase_ == Phase::Revealing && fill != Covered) {
            const bool black = practice_.State().CardIsBlack != 0;
            if (fill != (black ? QColor(Qt::black) : QColor(Qt::white)))
                fail("the card was painted in another colour than the one drawn");
            std::printf("response %s %.4f\n", inputName_, at - inputAt_);
            revealedAt_ = at;
            if (second_) {
                phase_ = Phase::SecondOpen;
            } else {
                phase_ = Phase::Open;
                // With the delay off, every other card gets a second choice while it is open.
                if (!delay_ && trial_ % 2 == 1)
                    QTimer::singleShot(uniform(50, 400), Qt::PreciseTimer, &main_,
                                       [this] { secondChoice(); });
            }
        } else if ((phase_ == Phase::Open || phase_ == Phase::SecondOpen) && fill == Covered) {
            std::printf("%s %.4f\n", phase_ == Phase::Open ? "cover" : "cover-second",
                        at - revealedAt_);
            phase_ = Phase::Waiting;
            second_ = false;
            if (++trial_ == trials_) {
                std::printf("done %d\n", trials_);
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
            scheduleChoice(uniform(20, 80));
        }
    }

private:
    enum class Phase { Waiting, Revealing, Open, SecondOpen };

    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    void scheduleChoice(int ms) {
        QTimer::singleShot(ms, Qt::PreciseTimer, &main_, [this] { choose(); });
    }

    void secondChoice() {
        if (phase_ != Phase::Open)
            return;
        second_ = true;
        choose();
    }

    void choose() {
        if (practice_.State().InputLocked != 0)
            fail("input is still locked after the card was covered");
        const bool white = random_() % 2 == 0;
        const bool key = (trial_ + (second_ ? 1 : 0)) % 2 == 0;
        inputName_ = key ? "key" : "click";
        phase_ = Phase::Revealing;
        // A watchdog: every accepted choice must show a card soon.
        const int watched = ++choices_;
        QTimer::singleShot(2000, &main_, [this, watched] {
            if (choices_ == watched && phase_ == Phase::Revealing)
                fail("a choice showed no card within two seconds");
        });
        inputAt_ = nowMs();
        if (key)
            QTest::keyClick(main_.Button1, white ? '4' : '6');
        else
            QTest::mouseClick(white ? main_.Shape2 : main_.Shape3, Qt::LeftButton);
    }

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "bench_response: %s\n", why);
        std::fflush(stdout);
        std::exit(1);
    }

    TForm1& main_;
    const ::trials::Practice& practice_;
    const int trials_;
    const bool delay_;
    std::mt19937 random_;
    Phase phase_ = Phase::Waiting;
    int trial_ = 0;
    int choices_ = 0;
    bool second_ = false;
    const char* inputName_ = "key";
    double inputAt_ = 0;
    double revealedAt_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    int trials = 500;
    bool delay = true;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trials") == 0)
            trials = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--delay") == 0)
            delay = std::strcmp(argv[i + 1], "off") != 0;
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (trials <= 0) {
        std::fprintf(stderr, "usage: bench_response --trials N [--delay on|off] [--seed S]\n");
        return 2;
    }

    bench::PaintWatch app(argc, argv);
    shell::ConfigureApplication();
    // The local count hides the namespace of the same name.
    ::trials::SeededRandom draws(seed);
    shell::Program program(draws);
    TForm1& main = program.Form1();
    // Training never ends, so the main window stays for every trial.
    main.N8->trigger();
    if (program.Practice().DelayAfterChoice() != delay)
        main.N11->trigger();
    program.Show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "bench_response: the main window was never exposed\n");
        return 1;
    }
    bench::clock().start();

    Trials run(main, program.Practice(), trials, delay, seed);
    // Each completed paint pass that drew the card, with the fill it was drawn in.
    QColor paintedFill;
    app.watch(
        [&main, &paintedFill](QWidget* painted) {
            if (painted != main.Shape1)
                return false;
            paintedFill = main.Shape1->fill();
            return true;
        },
        [&run, &paintedFill](double at) { run.painted(paintedFill, at); });
    // Past the start-up: the quotations window has come up and the first cover has ticked.
    QTimer::singleShot(700, &main, [&run] { run.begin(); });
    return QApplication::exec();
}
