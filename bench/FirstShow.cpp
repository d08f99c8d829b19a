// The first showing of a window that lays out its text late: from the click that opens it to
// the window painted, in a fresh program built from the program's own libraries on xcb.
//
//   bench_first_show about|keys|results
//
// "about" clicks "О программе" in the menu bar, "keys" clicks "Клавиши"; "results" plays a test
// of 30 cards with the timers ticked by hand and takes the time from the last cover tick, which
// hides the main window and shows the results. A paint counts once the paint pass that drew the
// window has returned and an X round trip has made the server take it. Prints
// "first-show WINDOW MS" and ends; one sample a process, since only the first showing pays.
#include "bench/Harness.h"
#include "keys/Unit4.h"
#include "results/Unit2.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "shell/Unit3.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* which = argc == 2 ? argv[1] : "";
    if (std::strcmp(which, "about") != 0 && std::strcmp(which, "keys") != 0 &&
        std::strcmp(which, "results") != 0) {
        std::fprintf(stderr, "usage: bench_first_show about|keys|results\n");
        return 2;
    }
    bench::PaintWatch app(argc, argv);
    shell::ConfigureApplication();
    shell::Program program;
    TForm1& main = program.Form1();
    const bool results = std::strcmp(which, "results") == 0;
    if (results) {
        main.Timer1->setManual(true);
        main.Timer2->setManual(true);
    }
    program.Show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "bench_first_show: the main window was never exposed\n");
        return 1;
    }
    bench::clock().start();
    // Reports the end of the first paint pass that drew anything of `window`.
    auto watch = [&](QWidget* window) {
        const double clickedAt = bench::nowMs();
        app.watch([window](QWidget* painted) { return painted->window() == window; },
                  [&app, which, clickedAt](double at) {
                      std::printf("first-show %s %.4f\n", which, at - clickedAt);
                      std::fflush(stdout);
                      app.stop();
                      QCoreApplication::exit(0);
                  });
    };

    // Past the start-up: the quotations window has come up and everything has settled.
    QTimer::singleShot(400, &main, [&] {
        if (std::strcmp(which, "about") == 0) {
            QMenuBar* bar = main.menuBar();
            const QPoint at = bar->actionGeometry(main.N5).center();
            watch(&program.Form3());
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        } else if (std::strcmp(which, "keys") == 0) {
            watch(&program.Form4());
            QTest::mouseClick(main.Button6, Qt::LeftButton);
        } else {
            for (int card = 0; card < 30; ++card) {
                QTest::mouseClick(main.Button1, Qt::LeftButton);
                main.Timer1->fire();
                if (card == 29)
                    watch(&program.Form2());
                main.Timer2->fire();
            }
        }
    });
    QTimer::singleShot(5000, &main, [] {
        std::fprintf(stderr, "bench_first_show: the window was not painted within 5 s\n");
        std::exit(1);
    });
    return QApplication::exec();
}
