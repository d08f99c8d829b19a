/*
 * Keeps one running program per test case and plain pointers to its five windows, which hold good
 * only until endProgram. Qt Test calls init and cleanup around each case, and both restarting and
 * cleaning up go through endProgram, so it must cope with no program running.
 */
#include "tests/support/ProgramTest.h"

#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Unit1.h"
#include "shell/Unit3.h"

#include <QApplication>
#include <QMap>
#include <QtTest>

namespace {

/// The window of the form name `name` among the shown and hidden top-level windows.
template <typename Form> Form* findForm(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name)) {
            // A widget with the right name but another class is passed over and the search goes
            // on.
            if (auto* form = qobject_cast<Form*>(w))
                return form;
        }
    }
    return nullptr;
}

} // namespace

void ProgramTest::initTestCase() {
    shell::ConfigureApplication();
}

void ProgramTest::init() {
    // Without a seed the window pointers stay null until the test calls startProgram itself.
    if (seed_)
        startProgram(*seed_);
}

void ProgramTest::cleanup() {
    endProgram();
}

void ProgramTest::startProgram(std::uint32_t seed) {
    // Ending the old program first keeps two from running at once, with windows of equal names.
    endProgram();
    program = StartProgram(seed);
    form1 = findForm<TForm1>("Form1");
    form2 = findForm<TForm2>("Form2");
    form3 = findForm<TForm3>("Form3");
    form4 = findForm<TForm4>("Form4");
    form6 = findForm<TForm6>("Form6");
    // A failed comparison leaves only this function, so the steps after it are skipped.
    QCOMPARE(form1, &program->Form1());
    QCOMPARE(form2, &program->Form2());
    QCOMPARE(form3, &program->Form3());
    QCOMPARE(form4, &program->Form4());
    QCOMPARE(form6, &program->Form6());
    QVERIFY(QTest::qWaitForWindowActive(form1));
}

QWidget* ProgramTest::window(const QString& name) const {
    // Built on each call, as the pointers change with every start; an unknown name gives null.
    const QMap<QString, QWidget*> windows{{"main", form1},
                                          {"results", form2},
                                          {"About", form3},
                                          {"keys", form4},
                                          {"quotations", form6}};
    return windows.value(name);
}

void ProgramTest::endProgram() {
    program.reset();
    form1 = nullptr;
    form2 = nullptr;
    form3 = nullptr;
    form4 = nullptr;
    form6 = nullptr;
}
