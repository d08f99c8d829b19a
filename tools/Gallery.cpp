// Photographs every window of the program as a user sees it, window frame included:
//   lumivex_gallery FOLDER [SUFFIX [NAME...]]
// writes FOLDER/NAME[SUFFIX].png for each picture, or for the pictures named. It needs an X server
// with a window manager that frames the windows; scripts/gallery.sh starts both, once per scale.

#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "shell/Unit3.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/StartedProgram.h"
#include "ui/TimeOfDay.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QScreen>
#include <QTime>
#include <QtTest>
#include <cstdio>
#include <functional>

namespace {

using Windows = QList<QWidget*>;

/// One picture: the windows that `pose` puts on the screen of a fresh start.
struct Picture {
    const char* name;
    std::function<Windows(StartedProgram&)> pose;
};

bool Settle(const QList<QWidget*>& windows);

/// Plays `cards` cards of the run, choosing white and black in turn.
void PlayCards(TForm1& form1, int cards) {
    for (int card = 0; card < cards; ++card) {
        PlayTrial(form1, card % 2 == 0 ? form1.Button1 : form1.Button2);
    }
}

/// The quotations window as its first tick, a moment after start-up, brings it up.
Windows ShowQuotes(StartedProgram& program) {
    program.Form6().Timer1->fire();
    return {&program.Form6()};
}

const Picture Pictures[] = {
    {"main-window",
     [](StartedProgram& p) -> Windows {
         p.Show();
         return {&p.Form1()};
     }},
    {"main-window-card-open",
     [](StartedProgram& p) -> Windows {
         p.Show();
         PlayCards(p.Form1(), 12);
         // The white side is chosen and the card stays open: the hide timer is not ticked.
         ChooseAndOpen(p.Form1(), p.Form1().Button1);
         return {&p.Form1()};
     }},
    {"results-high",
     [](StartedProgram& p) -> Windows {
         p.Show();
         PlayTest(p, 28);
         return {&p.Form2()};
     }},
    {"results-inverted",
     [](StartedProgram& p) -> Windows {
         p.Show();
         PlayTest(p, 5);
         return {&p.Form2()};
     }},
    {"keys",
     [](StartedProgram& p) -> Windows {
         p.Form1().Button6Click();
         return {&p.Form4()};
     }},
    {"quotations", ShowQuotes},
    {"about",
     [](StartedProgram& p) -> Windows {
         p.Form1().N5Click();
         return {&p.Form3()};
     }},
    {"desktop",
     [](StartedProgram& p) -> Windows {
         p.Show();
         ShowQuotes(p);
         // The keys window closes when it loses activation: it opens once the others are up.
         Settle({&p.Form1(), &p.Form6()});
         p.Form1().Button6Click();
         return {&p.Form1(), &p.Form6(), &p.Form4()};
     }},
};

/// Waits until the window manager has framed every window and nothing has moved for a while.
bool Settle(const QList<QWidget*>& windows) {
    QElapsedTimer total, still;
    total.start();
    still.start();
    QList<QRect> last;
    while (total.elapsed() < 10000) {
        QTest::qWait(50);
        QList<QRect> now;
        bool framed = true;
        for (QWidget* w : windows) {
            now << w->frameGeometry();
            framed = framed && w->isVisible() && w->frameGeometry() != w->geometry();
        }
        if (!framed || now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() > 500) {
            return true;
        }
    }
    return false;
}

bool Take(const Picture& picture, const QString& file) {
    auto program = StartProgram(2026);
    // A start at ten o'clock, so the pictures do not change with the time they are taken.
    ui::Label* startTime = program->Form1().Label13;
    startTime->setText(ui::fittedTimeOfDay(QLocale::system(), QTime(10, 0), startTime->font(),
                                           startTime->width()));
    const Windows windows = picture.pose(*program);
    if (!Settle(windows)) {
        std::fprintf(stderr, "%s: the windows were not framed in time\n", picture.name);
        return false;
    }
    QRect area;
    for (QWidget* w : windows)
        area |= w->frameGeometry();
    QScreen* screen = windows.first()->screen();
    const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB888);
    if (shot.isNull() || !shot.save(file, "PNG", 0)) {
        std::fprintf(stderr, "%s: cannot write %s\n", picture.name, qPrintable(file));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(file), shot.width(), shot.height());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [SUFFIX [NAME...]]\n", argv[0]);
        return 2;
    }
    shell::ConfigureApplication();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!QDir().mkpath(folder.path()))
        return 1;
    QStringList names;
    for (int i = 3; i < argc; ++i)
        names << QString::fromLocal8Bit(argv[i]);
    bool ok = true;
    for (const Picture& picture : Pictures) {
        const QString name = QString::fromLatin1(picture.name);
        if (!names.isEmpty() && !names.contains(name))
            continue;
        ok = Take(picture, folder.filePath(name + suffix + ".png")) && ok;
    }
    return ok ? 0 : 1;
}
