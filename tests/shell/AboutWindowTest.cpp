/*
 * Checks the About window, form3, inside the running program: its design and texts, how it opens,
 * comes forward and hides, and the icon it shares with three other windows. Cases that need it on
 * screen call open() first, which triggers the menu action and waits until the window is active.
 * Labels, ways of closing and icons are table driven, with a function ending in _data filling the
 * rows that its namesake then runs one by one. Closing is expected only to hide the window, so one
 * object and its state, such as a replaced edition line, must last from one opening to the next.
 */
#include "keys/Unit4.h"
#include "shell/Unit3.h"
#include "shell/Version.h"
#include "tests/support/LayoutRows.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "ui/Fonts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
#include "ui/ProgramIcon.xpm"

// The four rows that use it, Label2, Label4, Label5 and Label6, have their wording checked in
// ourTextsSayWhatTheyMust.
const QString Ours; // a text left to us, checked by what it must say rather than word for word

// Counts the marks that are followed by white space or the end of the text, and wants exactly one,
// a full stop at the very end. "Version 1.0 is free." passes, since the dot in 1.0 is followed by
// a digit; "One. Two." has two ends and fails. An abbreviation with a space after its dot counts
// as an end too, so the checked texts must do without one.
bool isOneSentence(const QString& text) {
    static const QRegularExpression end(QStringLiteral("[.!?](\\s|$)"));
    return text.endsWith(QLatin1Char('.')) && text.count(end) == 1;
}

} // namespace

class AboutWindowTest : public ProgramTest {
    Q_OBJECT
public:
    AboutWindowTest()
        : ProgramTest(7) {}

private slots:
    void windowStartsHiddenAsDesigned();
    void labelsFollowTheLayoutTable_data();
    void labelsFollowTheLayoutTable();
    void nothingOverlapsOrLeavesTheWindow();
    void ourTextsSayWhatTheyMust();
    void menuItemShowsTheWindowModeless();
    void aSecondClickOnlyBringsItForward();
    void closingHidesTheWindow_data();
    void closingHidesTheWindow();
    void editionLineIsReplacedForGood();
    void windowsCarryTheProgramIcon_data();
    void windowsCarryTheProgramIcon();

private:
    // Goes through the menu action as a user would, then waits, because a window system activates
    // a window some time after it is asked to.
    void open() {
        form1->N5->trigger();
        QVERIFY(QTest::qWaitForWindowActive(form3));
    }
    // Direct children only: their geometry() is in the coordinates of client(), so the rectangles
    // can be compared with each other and with client()->rect(). A widget nested deeper would be
    // measured from its own parent.
    QList<QWidget*> elements() const {
        QList<QWidget*> all;
        for (QWidget* w : form3->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            all << w;
        return all;
    }
};

void AboutWindowTest::windowStartsHiddenAsDesigned() {
    QVERIFY(!form3->isVisible());
    // The design is read while the window is still hidden; only its place on the screen has to
    // wait for open().
    checkWindowDesign(*form3, "Form3",
                      QStringLiteral("Lumivex %1 - О программе").arg(shell::Version));
    open();
    // Retried until it holds, because the window manager may place and frame the window after it
    // became active. The size is that of the whole frame, title bar and borders included.
    QTRY_COMPARE(form3->frameGeometry(), QRect(266, 114, 315, 391));
    checkPlacement(*form3, QStringLiteral("Button1"), QRect(104, 336, 81, 17));
    checkButton(*form3->Button1, QStringLiteral("OK"));
}

// Designated initializers must follow the order in which the row type declares its members, and a
// member left out takes its default. The nine labels here and Button1 add up to the ten elements
// that nothingOverlapsOrLeavesTheWindow expects.
void AboutWindowTest::labelsFollowTheLayoutTable_data() {
    addLabelRows({
        {.name = "Label1",
         .geometry = QRect(16, 16, -1, -1),
         .text = QStringLiteral("Lumivex %1").arg(shell::Version),
         .bold = true},
        {.name = "Label2", .geometry = QRect(16, 133, 268, -1), .text = Ours, .wrapped = true},
        {.name = "Label5", .geometry = QRect(16, 48, -1, -1), .text = Ours},
        {.name = "Label6", .geometry = QRect(16, 32, -1, -1), .text = Ours, .italic = true},
        {.name = "Label7",
         .geometry = QRect(16, 208, 273, -1),
         .text = QStringLiteral(
             "Необходимо с помощью интуиции определить цвет закрытой карты (белый или "
             "чёрный), и после этого выбрать один из двух вариантов. После этого карта "
             "на какое-то время открывается, и вы смотрите - правильно определили или "
             "нет :)"),
         .wrapped = true},
        {.name = "Label10",
         .geometry = QRect(16, 192, -1, -1),
         .text = QStringLiteral("Краткое описание метода:"),
         .bold = true},
        {.name = "Label3",
         .geometry = QRect(16, 296, 281, 29),
         .text =
             QStringLiteral("Help к программе не нужен, т.к. интерфейс интуитивно понятен :)))))"),
         .bold = true,
         .italic = true,
         .wrapped = true},
        {.name = "Label4", .geometry = QRect(16, 72, 289, 41), .text = Ours, .wrapped = true},
        {.name = "Label8",
         .geometry = QRect(16, 120, -1, -1),
         .text = QStringLiteral("Краткое описание:"),
         .bold = true},
    });
}

void AboutWindowTest::labelsFollowTheLayoutTable() {
    open();
    checkLabelRow(*form3);
}

void AboutWindowTest::nothingOverlapsOrLeavesTheWindow() {
    open();
    const QList<QWidget*> all = elements();
    // Keeps the loops below from passing on an empty or short list. An element added to the window
    // changes this number.
    QCOMPARE(all.size(), 10);
    for (QWidget* w : all) {
        QVERIFY2(form3->client()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        // A wrapped label can lie inside the window and still lose its last line. The height its
        // text needs at the present width must fit the height it has: Label3, 281 wide, may need
        // at most 29.
        if (auto* label = qobject_cast<ui::Label*>(w); label && label->wordWrap()) {
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(label->objectName() + QStringLiteral(" cuts its text off")));
        }
        for (QWidget* other : all) {
            // Rectangles that only touch do not intersect: a label at y 16 and 16 high ends just
            // above one at y 32.
            if (other != w) {
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + QStringLiteral(" overlaps ") +
                                    other->objectName()));
            }
        }
    }
}

void AboutWindowTest::ourTextsSayWhatTheyMust() {
    const QString purpose = form3->Label2->text();
    QVERIFY(isOneSentence(purpose));
    QVERIFY(purpose.contains(QStringLiteral("Lumivex")));
    // A stem without its ending, so that the sentence may use the word in different cases; the
    // check for "свободн" below works the same way.
    QVERIFY(purpose.contains(QStringLiteral("интуици")));
    QVERIFY(form3->Label5->text().contains(QStringLiteral("Lumivex")));
    QVERIFY(form3->Label6->text().startsWith(QLatin1Char('[')));
    QVERIFY(form3->Label6->text().endsWith(QLatin1Char(']')));

    // The licence named is the one the sources are under.
    QFile file(QStringLiteral(LUMIVEX_LICENSE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // readLine() keeps the line break, which trimmed() removes; with it the test for the ending "
    // License" would fail. A first line "MIT License" leaves "MIT" to be looked for in Label4.
    const QString first = QString::fromUtf8(file.readLine()).trimmed();
    QVERIFY(first.endsWith(QStringLiteral(" License")));
    const QString licence = first.chopped(int(QStringLiteral(" License").size()));
    const QString freedom = form3->Label4->text();
    QVERIFY(isOneSentence(freedom));
    QVERIFY(freedom.contains(QStringLiteral("свободн")));
    QVERIFY2(freedom.contains(licence), qPrintable(licence));
}

void AboutWindowTest::menuItemShowsTheWindowModeless() {
    QVERIFY(!form3->isVisible());
    open();
    QVERIFY(form3->isVisible());
    QCOMPARE(form3->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    // The main window goes on taking choices while the About window is open.
    ChooseAndOpen(*form1, form1->Shape2);
    // One card counted proves that the click on Shape2 reached the main window and was not blocked
    // by the About window.
    QCOMPARE(program->Practice().State().CardCount, 1);
    QVERIFY(form1->isVisible());
    QVERIFY(form3->isVisible());
}

void AboutWindowTest::aSecondClickOnlyBringsItForward() {
    open();
    // Moved away from its designed place at 266,114, so that a second click that placed the window
    // anew would show in the comparison below.
    form3->move(300, 200);
    QTRY_COMPARE(form3->frameGeometry().topLeft(), QPoint(300, 200));
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QVERIFY(!form3->isActiveWindow());
    form1->N5->trigger();
    QTRY_VERIFY(form3->isActiveWindow());
    QCOMPARE(form3->frameGeometry().topLeft(), QPoint(300, 200));
    int shown = 0;
    // Counts the visible windows of this class among all top-level ones, since a second copy would
    // not be noticed through form3. Each match adds 1.
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<TForm3*>(w) && w->isVisible();
    QCOMPARE(shown, 1);
}

void AboutWindowTest::closingHidesTheWindow_data() {
    QTest::addColumn<bool>("byOk");
    QTest::newRow("with OK") << true;
    QTest::newRow("through the title bar") << false;
}

void AboutWindowTest::closingHidesTheWindow() {
    QFETCH(bool, byOk);
    // A QPointer turns null when its object is destroyed, which a plain pointer would not show.
    QPointer<TForm3> window = form3;
    open();
    // Both branches of the conditional must have the same type: mouseClick() returns nothing, so
    // the bool of close() is cast away.
    byOk ? QTest::mouseClick(form3->Button1, Qt::LeftButton) : (void)form3->close();
    QVERIFY(!form3->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(window); // hidden, not destroyed
    QVERIFY(form1->isVisible());
    open();
    QVERIFY(form3->isVisible());
}

// The first click swaps the edition for another bracketed text. Neither a second click nor closing
// and reopening the window may bring the first text back.
void AboutWindowTest::editionLineIsReplacedForGood() {
    open();
    ui::Label* line = form3->Label6;
    const QString edition = line->text();
    QTest::mouseClick(line, Qt::LeftButton);
    const QString community = line->text();
    QVERIFY(community != edition);
    QVERIFY(community.startsWith(QLatin1Char('[')));
    QVERIFY(community.endsWith(QLatin1Char(']')));
    QVERIFY(line->font().italic());
    // The label must be resized along with its text; at the old size a longer text would be cut
    // off.
    QCOMPARE(line->size(), line->sizeHint());
    QVERIFY(form3->client()->rect().contains(line->geometry()));
    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(line->text(), community);
    QTest::mouseClick(form3->Button1, Qt::LeftButton);
    open();
    QCOMPARE(line->text(), community);
}

void AboutWindowTest::windowsCarryTheProgramIcon_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("scale");
    // Four windows at four scales give sixteen rows, so a failure names both the window and the
    // scale.
    for (const char* window : {"Form1", "Form3", "Form4", "Form6"}) {
        for (int scale = 1; scale <= 4; ++scale) {
            const QByteArray name = QByteArray(window) + " on a screen of " +
                                    QByteArray::number(scale) + " device pixels a pixel";
            QTest::newRow(name.constData()) << QString::fromLatin1(window) << scale;
        }
    }
}

void AboutWindowTest::windowsCarryTheProgramIcon() {
    QFETCH(QString, window);
    QFETCH(int, scale);
    // Both images are brought to one format, so that their pixel values can be compared directly.
    const QImage art = QImage(program_icon_xpm).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(art.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x)
            colours.insert(art.pixel(x, y));
    }
    // Counts distinct ARGB values, so a transparent pixel's value takes one of the sixteen places.
    QVERIFY(colours.size() <= 16);

    const QMap<QString, QWidget*> windows{{QStringLiteral("Form1"), form1},
                                          {QStringLiteral("Form3"), form3},
                                          {QStringLiteral("Form4"), form4},
                                          {QStringLiteral("Form6"), form6}};
    QWidget* w = windows.value(window);
    // value() gives null for a name that is not in the map, so a row with a wrong window name
    // fails here.
    QVERIFY(w);
    // The size asked for is in logical pixels: at scale 3 the pixmap must have 96 × 96 device
    // pixels and a ratio of 3.
    const QPixmap pixmap = w->windowIcon().pixmap(QSize(32, 32), qreal(scale));
    QCOMPARE(pixmap.size(), QSize(32, 32) * scale);
    QCOMPARE(pixmap.devicePixelRatio(), qreal(scale));
    // Each pixel of the art becomes a sharp block of scale × scale.
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Integer division maps a block back to its pixel: at scale 3, columns 3, 4 and 5 all
            // compare with column 1 of the art. Smooth scaling would blend neighbouring colours
            // and fail here.
            if (shown.pixel(x, y) != art.pixel(x / scale, y / scale))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
