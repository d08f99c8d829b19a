#include "keys/Unit4.h"
#include "results/Unit2.h"
#include "shell/Unit3.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"

#include <QScreen>
#include <QtTest>
#include <functional>
#include <map>

// Runs on offscreen screens of several sizes (set by CTest through the platform's configuration
// file and QT_SCALE_FACTOR): every window that places itself opens at its designed place where
// that fits the screen, and otherwise as near it as lies inside.
class ScreenFitTest : public ProgramTest {
    Q_OBJECT
public:
    ScreenFitTest()
        : ProgramTest(7) {}

private slots:
    void everyWindowOpensInsideTheScreen_data();
    void everyWindowOpensInsideTheScreen();
};

namespace {

using Opening = std::function<ui::Form&(StartedProgram&)>;

const std::map<QString, Opening>& Openings() {
    static const std::map<QString, Opening> openings = {
        {QStringLiteral("main"),
         [](StartedProgram& p) -> ui::Form& {
             return p.Form1();
         }},
        {QStringLiteral("results"),
         [](StartedProgram& p) -> ui::Form& {
             PlayTest(p, 20);
             return p.Form2();
         }},
        {QStringLiteral("About"),
         [](StartedProgram& p) -> ui::Form& {
             p.Form1().N5Click();
             return p.Form3();
         }},
        {QStringLiteral("keys"),
         [](StartedProgram& p) -> ui::Form& {
             p.Form1().Button6Click();
             return p.Form4();
         }},
        {QStringLiteral("quotations"),
         [](StartedProgram& p) -> ui::Form& {
             p.Form6().Timer1->fire();
             return p.Form6();
         }},
    };
    return openings;
}

// The outer top-left corner of each window by the screen's available size in logical pixels.
// Offscreen frames are 2 px wide all round, so the outer sizes are: main 483 × 320, results
// 464 × 381, About 315 × 391, keys 224 × 228, quotations 477 × 107.
const std::map<std::pair<int, int>, std::map<QString, QPoint>> Expected = {
    // Room for every designed place.
    {{1024, 768},
     {{"main", {194, 107}},
      {"results", {206, 47}},
      {"About", {266, 114}},
      {"keys", {321, 152}},
      {"quotations", {194, 432}}}},
    // 640 × 480: the wide windows move left to the right edge, About and the quotations up to
    // the bottom; the keys window fits where it is.
    {{640, 480},
     {{"main", {157, 107}},
      {"results", {176, 47}},
      {"About", {266, 89}},
      {"keys", {321, 152}},
      {"quotations", {163, 373}}}},
    // 1280 × 1024 at a scale factor of 2 leaves 640 × 512, which About fits; the frames are
    // 1 px wide there, and the quotations window is 475 × 105.
    {{640, 512},
     {{"main", {157, 107}},
      {"results", {176, 47}},
      {"About", {266, 114}},
      {"keys", {321, 152}},
      {"quotations", {165, 407}}}},
};

} // namespace

void ScreenFitTest::everyWindowOpensInsideTheScreen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("topLeft");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto places = Expected.find({area.width(), area.height()});
    QVERIFY2(places != Expected.end(), "a screen of a size this test has no places for");
    for (const auto& [window, topLeft] : places->second)
        QTest::newRow(qPrintable(window)) << window << topLeft;
}

void ScreenFitTest::everyWindowOpensInsideTheScreen() {
    QFETCH(QString, window);
    QFETCH(QPoint, topLeft);
    ui::Form& form = Openings().at(window)(*program);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry().topLeft(), topLeft);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(form.frameGeometry()), "the window lies inside the screen");
}

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
