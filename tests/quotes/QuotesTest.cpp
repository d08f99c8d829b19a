/*
 * Runs the program through its quotation window, form6, and its main window, form1, whose Label15
 * shows the minutes practised. The tests move the clock by firing form6's timer themselves: the
 * first tick shows the window and sets the one-minute period, and later ticks add a minute and
 * draw a new quotation. Where the real period matters, a test lets the timer run and reads its
 * remaining time. Expected quotations come from a second generator with the same seed, so draws in
 * the program must be matched by draws on the reference, in the same order.
 */
#include "quotes/Quotations.h"
#include "tests/support/LayoutRows.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "ui/TimeOfDay.h"

#include <QLocale>
#include <QTime>
#include <QTimeZone>
#include <QtTest>

namespace {

const QColor Cream(255, 251, 240);
// Seeds both the program and the reference generators, so expected indexes are computed rather
// than written down.
constexpr std::uint32_t Seed = 20261222;

// The view carries its own length, so the size is passed along instead of relying on a terminating
// zero.
QString quotation(std::int32_t index) {
    const std::string_view text = quotes::Quotations.at(std::size_t(index));
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

class QuotesTest : public ProgramTest {
    Q_OBJECT
public:
    QuotesTest()
        : ProgramTest(Seed) {}

private slots:
    void windowFollowsItsLayout();
    void labelFollowsItsLayout_data();
    void labelFollowsItsLayout();
    void quotationsKeepTheirRules_data();
    void quotationsKeepTheirRules();
    void startUpShowsTheWindowAndKeepsTheFocus();
    void firstTickStartsTheClock();
    void noticeShowsOnceAtMinuteThirty();
    void clickingTheNoticeEmptiesTheCorner();
    void switchingOffStopsTheClock_data();
    void switchingOffStopsTheClock();
    void minimisedWindowIsBroughtBackByThePress_data();
    void minimisedWindowIsBroughtBackByThePress();
    void titleBarCloseKeepsTheClockRunning_data();
    void titleBarCloseKeepsTheClockRunning();
    void quotationsUseTheProgramsGenerator();
    void startTimeIsSetOnceAtStartUp();

private:
    /// Ticks the quote timer `count` times.
    void tick(int count) {
        // The first tick after start-up counts no minute, so Label15 shows one less than the ticks
        // fired: tick(31) leads to "30".
        for (int i = 0; i < count; ++i)
            form6->Timer1->fire();
    }
    /// The practice clock's labels, in order.
    QList<bool> startGroupVisible() {
        // isVisible() is also false while a parent is hidden, so a list of true values needs the
        // main window to be on screen.
        return {form1->Label12->isVisible(), form1->Label13->isVisible(),
                form1->Label14->isVisible(), form1->Label15->isVisible()};
    }
    // Flips the quotations on or off by either of the two ways a user has. Only the button way
    // involves a mouse click, which is why the callers check the keyboard focus just for that one.
    void toggle(bool byButton) {
        if (byButton)
            QTest::mouseClick(form1->Button5, Qt::LeftButton);
        else
            form1->N10->trigger();
    }
};

void QuotesTest::windowFollowsItsLayout() {
    QCOMPARE(form6->objectName(), QStringLiteral("Form6"));
    QVERIFY(!form6->isVisible());
    QVERIFY(form6->Label1->text().isEmpty());
    // One millisecond makes the first tick due almost at once; that tick then sets the interval to
    // 60000.
    QCOMPARE(form6->Timer1->interval(), 1);
    QVERIFY(form6->Timer1->isEnabled());

    const QString title = form6->windowTitle();
    const QString head = QStringLiteral("Цитаты :)))    (");
    QVERIFY2(title.startsWith(head) && title.endsWith(QLatin1Char(')')), qPrintable(title));
    // The extra 1 is the closing bracket, so a title with nothing between the brackets fails here
    // although it passes the check above.
    QVERIFY(title.size() > head.size() + 1);

    // The mask removes the hint bits, which are checked one by one below, and leaves only the
    // window type.
    QCOMPARE(form6->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(form6->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form6->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form6->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form6->palette().color(QPalette::Window), Cream);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(form6->minimumSize(), QSize(473, 103));
    QCOMPARE(form6->maximumSize(), QSize(473, 103));

    // Finding the label by name proves both that it carries its object name and that it belongs to
    // the window's tree.
    QCOMPARE(form6->findChild<ui::Label*>(QStringLiteral("Label1")), form6->Label1);
    QCOMPARE(form6->Label1->textFormat(), Qt::PlainText);
    QCOMPARE(form6->findChild<ui::Timer*>(QStringLiteral("Timer1")), form6->Timer1);

    tick(1);
    QVERIFY(QTest::qWaitForWindowExposed(form6));
    // A window manager may place the window some time after it is exposed, so the position is
    // polled. It is the corner of the frame, title bar included, not of the client area.
    QTRY_COMPARE(form6->frameGeometry().topLeft(), QPoint(194, 432));
    QCOMPARE(form6->size(), QSize(473, 103));
    QCOMPARE(form6->client()->geometry(), QRect(0, 0, 473, 103));
    // The main window ends just above it.
    QVERIFY(form1->frameGeometry().bottom() < form6->frameGeometry().top());
}

void QuotesTest::labelFollowsItsLayout_data() {
    // In the 473×103 window this rectangle ends at x = 465 and y = 97, which leaves 8 pixels on
    // the right and 6 below.
    addLabelRows({
        {.name = "Label1",
         .geometry = {8, 8, 457, 89},
         .text = QStringLiteral(""),
         .pixelSize = 13,
         .bold = true,
         .alignment = Qt::AlignCenter,
         .wrapped = true},
    });
}

void QuotesTest::labelFollowsItsLayout() {
    checkLabelRow(*form6);
}

// Each quotation gets its own row, so a failure names the index and the others are still checked.
void QuotesTest::quotationsKeepTheirRules_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < quotes::QuoteCount; ++i)
        QTest::addRow("quotation %d keeps the rules", i) << i;
}

void QuotesTest::quotationsKeepTheirRules() {
    QFETCH(int, index);
    const std::string_view raw = quotes::Quotations.at(std::size_t(index));
    const QString text = quotation(index);
    // Malformed UTF-8 would decode to replacement characters and encode back to different bytes,
    // so the round trip catches broken text in the table.
    QCOMPARE(text.toUtf8(), QByteArray(raw.data(), qsizetype(raw.size())));
    // Counted in code points, so that a character stored as a surrogate pair counts once.
    const qsizetype characters = text.toUcs4().size();
    QVERIFY2(characters >= 110 && characters <= 240, qPrintable(QString::number(characters)));
    QVERIFY2(!text.contains(QLatin1Char('"')), "straight quotes instead of «ёлочки»");
    QVERIFY2(!text.contains(QStringLiteral(" - ")), "a hyphen instead of a dash");
    QVERIFY2(!text.contains(QStringLiteral("  ")), "a double space");
    QVERIFY(text == text.trimmed());
    // Looking only at lower indexes compares each pair once over all the rows: row 3 is checked
    // against 0, 1 and 2.
    for (int other = 0; other < index; ++other)
        QVERIFY2(quotation(other) != text, qPrintable(QString::number(other)));

    // The whole text is in view with the window's real font.
    ui::Label* label = form6->Label1;
    label->setText(text);
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QString::number(label->heightForWidth(label->width()))));
    // The height check above does not notice a single word wider than the label. The drawn
    // rectangle, laid out with the label's own alignment and wrapping, would then stick out at the
    // sides.
    const QRect drawn =
        QFontMetrics(label->font())
            .boundingRect(QRect(QPoint(), label->size()), Qt::AlignCenter | Qt::TextWordWrap, text);
    QVERIFY2(QRect(QPoint(), label->size()).contains(drawn),
             qPrintable(QStringLiteral("%1×%2").arg(drawn.width()).arg(drawn.height())));
}

void QuotesTest::startUpShowsTheWindowAndKeepsTheFocus() {
    // The real timer, as at start-up: its first tick is due a millisecond after creation.
    form6->Timer1->setManual(false);
    QTRY_VERIFY(form6->isVisible());
    QCOMPARE(form6->Timer1->interval(), 60000);
    QVERIFY(!form6->Label1->text().isEmpty());
    QCOMPARE(form1->Label15->text(), QStringLiteral("0"));
    QVERIFY(QTest::qWaitForWindowExposed(form6));
    // Let any activation the showing queued arrive before looking.
    QTest::qWait(50);
    QTRY_COMPARE(QApplication::activeWindow(), form1);
    // Showing the second window must leave the keyboard where it was, on the main window's
    // Button1.
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    QVERIFY(!form6->isActiveWindow());
}

void QuotesTest::firstTickStartsTheClock() {
    QCOMPARE(form1->Label15->text(), QStringLiteral("0"));
    QCOMPARE(form6->MinutesElapsed(), 0);
    // Stays in step only if the program has drawn nothing before its first tick, which the
    // QuoteIndex check below confirms.
    trials::SeededRandom reference(Seed);

    tick(1);
    QVERIFY(form6->isVisible());
    QVERIFY(form6->Timer1->isEnabled());
    QCOMPARE(form6->Timer1->interval(), 60000);
    QCOMPARE(form6->MinutesElapsed(), 0);
    QCOMPARE(form1->Label15->text(), QStringLiteral("0"));
    QCOMPARE(form6->QuoteIndex(), reference.Draw(quotes::QuoteCount));
    QCOMPARE(form6->Label1->text(), quotation(form6->QuoteIndex()));
    QVERIFY(form1->N10->isChecked());

    // Later ticks count minutes and never go back to the start-up steps.
    tick(1);
    QCOMPARE(form1->Label15->text(), QStringLiteral("1"));
    QCOMPARE(form6->Timer1->interval(), 60000);
    QCOMPARE(form6->QuoteIndex(), reference.Draw(quotes::QuoteCount));
    tick(1);
    QCOMPARE(form1->Label15->text(), QStringLiteral("2"));
    // The draw stands inside the comparison, so it is the third one, matching the third tick.
    // Another call on the reference before this line would shift the expected quotation.
    QCOMPARE(form6->Label1->text(), quotation(reference.Draw(quotes::QuoteCount)));
}

void QuotesTest::noticeShowsOnceAtMinuteThirty() {
    const QList<bool> shown{true, true, true, true};
    const QList<bool> hidden{false, false, false, false};
    // One tick short of the notice: 30 ticks are 29 minutes, and the clock's labels must still be
    // there.
    tick(30);
    QCOMPARE(form1->Label15->text(), QStringLiteral("29"));
    QCOMPARE(startGroupVisible(), shown);
    QVERIFY(!form1->Label16->isVisible());

    tick(1); // the 31st tick, thirty minutes after the first
    QCOMPARE(form6->MinutesElapsed(), 30);
    QCOMPARE(form1->Label15->text(), QStringLiteral("30"));
    QCOMPARE(startGroupVisible(), hidden);
    QVERIFY(form1->Label16->isVisible());
    QCOMPARE(form1->Label16->text(), QStringLiteral("30 минут прошли. На сегодня всё :)))"));

    // Once dismissed, the notice stays away while the hidden clock goes on.
    QTest::mouseClick(form1->Label16, Qt::LeftButton);
    QVERIFY(!form1->Label16->isVisible());
    // 31 ticks and 15 more make 45 minutes, since the first counted none.
    tick(15);
    QCOMPARE(form6->MinutesElapsed(), 45);
    QCOMPARE(form1->Label15->text(), QStringLiteral("45"));
    QVERIFY(!form1->Label16->isVisible());
    QCOMPARE(startGroupVisible(), hidden);
}

void QuotesTest::clickingTheNoticeEmptiesTheCorner() {
    tick(31);
    // The clock's corner, up to the first of the counters and above the card.
    const QRect corner(0, 0, 208, 32);
    // Both pictures need the same pixel format, as QImage treats images of different formats as
    // unequal.
    auto shot = [&] {
        return form1->client()->grab(corner).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage empty(corner.size(), QImage::Format_RGB32);
    empty.fill(Cream);
    // Proves that the notice does paint inside the corner; without this the final comparison could
    // pass without the click having cleared anything.
    QVERIFY(shot() != empty);
    QTest::mouseClick(form1->Label16, Qt::LeftButton);
    QVERIFY(!form1->Label16->isVisible());
    QCOMPARE(startGroupVisible(), (QList<bool>{false, false, false, false}));
    QCOMPARE(shot(), empty);
}

void QuotesTest::switchingOffStopsTheClock_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("through the Показывать цитаты menu item") << false;
    QTest::newRow("through the Цитаты button") << true;
}

void QuotesTest::switchingOffStopsTheClock() {
    QFETCH(bool, byButton);
    tick(11);
    QCOMPARE(form1->Label15->text(), QStringLiteral("10"));
    // A real period runs from here, so that the fresh period after switching on shows.
    form6->Timer1->setManual(false);
    // After 200 ms at most 59800 ms of the period remain. A value above 59900 later on can
    // therefore only come from a period started anew.
    QTest::qWait(200);

    toggle(byButton);
    QVERIFY(!form1->N10->isChecked());
    QVERIFY(!form6->isVisible());
    QVERIFY(!form6->Timer1->isEnabled());
    QCOMPARE(form6->Timer1->remainingTime(), -1);
    const QString shownBefore = form6->Label1->text();
    // Firing a timer that is switched off must do nothing, so the minutes and the quotation both
    // stay.
    tick(5); // five minutes pass with the timer off
    QCOMPARE(form1->Label15->text(), QStringLiteral("10"));
    QCOMPARE(form6->Label1->text(), shownBefore);
    if (byButton)
        QCOMPARE(QApplication::focusWidget(), form1->Button1);

    toggle(byButton);
    QVERIFY(form1->N10->isChecked());
    QVERIFY(form6->isVisible());
    QVERIFY(form6->Timer1->isEnabled());
    QVERIFY2(form6->Timer1->remainingTime() > 59900,
             qPrintable(QString::number(form6->Timer1->remainingTime())));
    QCOMPARE(form6->Timer1->interval(), 60000);
    QCOMPARE(form1->Label15->text(), QStringLiteral("10"));
    // The count resumes at 11 rather than starting over, so switching on again does not repeat the
    // start-up steps.
    tick(1);
    QCOMPARE(form1->Label15->text(), QStringLiteral("11"));
    if (byButton) {
        QCOMPARE(QApplication::focusWidget(), form1->Button1);
        // Activation comes from the window system and may arrive late, hence the polling.
        QTRY_COMPARE(QApplication::activeWindow(), form1);
    }
}

void QuotesTest::minimisedWindowIsBroughtBackByThePress_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("through the Показывать цитаты menu item") << false;
    QTest::newRow("through the Цитаты button") << true;
}

void QuotesTest::minimisedWindowIsBroughtBackByThePress() {
    // A window manager that offers minimising despite the hints (openbox) makes the window an
    // icon; the quotations are still on, the clock still runs, and nothing of them is seen.
    QFETCH(bool, byButton);
    // Brings the clock to 10 minutes and the window on screen, as minimising needs a window that
    // is already shown.
    tick(11);
    form6->Timer1->setManual(false);
    QTest::qWait(200);
    form6->setWindowState(Qt::WindowMinimized);
    QVERIFY(form6->isMinimized());

    // The first press restores the window and leaves the quotations on, as they were only out of
    // sight; the second press below switches them off.
    toggle(byButton);
    QVERIFY(form1->N10->isChecked());
    QVERIFY(form6->isVisible());
    QVERIFY(!form6->isMinimized());
    QVERIFY(form6->Timer1->isEnabled());
    // The clock's period goes on: the quotations were never off.
    QVERIFY(form6->Timer1->remainingTime() <= 59800);

    toggle(byButton);
    QVERIFY(!form1->N10->isChecked());
    QVERIFY(!form6->isVisible());
}

void QuotesTest::titleBarCloseKeepsTheClockRunning_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("shown again through the Показывать цитаты menu item") << false;
    QTest::newRow("shown again through the Цитаты button") << true;
}

void QuotesTest::titleBarCloseKeepsTheClockRunning() {
    QFETCH(bool, byButton);
    tick(11);
    form6->Timer1->setManual(false);
    QTest::qWait(200);

    // Closing hides the window and clears the menu's check mark like switching off does, but the
    // timer keeps running.
    QVERIFY(form6->close());
    QVERIFY(!form6->isVisible());
    QVERIFY(!form1->N10->isChecked());
    QVERIFY(form6->Timer1->isEnabled());
    // The period that was running goes on.
    QVERIFY(form6->Timer1->remainingTime() <= 59800);

    trials::SeededRandom reference(Seed);
    // The 11 ticks have already drawn from the generator, so it is seeded again to start level
    // with the fresh reference.
    program->random.Seed(Seed);
    tick(3);
    QCOMPARE(form1->Label15->text(), QStringLiteral("13"));
    QVERIFY(!form6->isVisible());
    // Three ticks make three draws even while the window is hidden. The first two are passed over
    // here and the third is compared below.
    for (int i = 0; i < 2; ++i)
        reference.Draw(quotes::QuoteCount);
    QCOMPARE(form6->QuoteIndex(), reference.Draw(quotes::QuoteCount));
    QCOMPARE(form6->Label1->text(), quotation(form6->QuoteIndex()));

    form6->Timer1->setManual(false);
    QTest::qWait(200);
    // Since closing never stopped the clock, this press only shows the window again: the running
    // period continues and the minutes stay at 13.
    toggle(byButton);
    QVERIFY(form1->N10->isChecked());
    QVERIFY(form6->isVisible());
    QVERIFY(form6->Timer1->isEnabled());
    QVERIFY2(form6->Timer1->remainingTime() <= 59800,
             qPrintable(QString::number(form6->Timer1->remainingTime())));
    QCOMPARE(form1->Label15->text(), QStringLiteral("13"));
    tick(1);
    QCOMPARE(form1->Label15->text(), QStringLiteral("14"));

    // From here the switch works as usual.
    toggle(byButton);
    // With the window in view again, a press stops the timer too, unlike the close above.
    QVERIFY(!form1->N10->isChecked());
    QVERIFY(!form6->Timer1->isEnabled());
    QVERIFY(!form6->isVisible());
}

void QuotesTest::quotationsUseTheProgramsGenerator() {
    tick(1);
    // 20 draws from this seed hold repeats, which a click must show as they come.
    constexpr std::uint32_t seed = 7;
    trials::SeededRandom reference(seed);
    // Seeded after the tick, so that the quotation drawn at start-up does not shift the sequence
    // compared below.
    program->random.Seed(seed);
    QList<int> drawn;
    for (int i = 0; i < 20; ++i) {
        if (i == 10) {
            // A card drawn in between takes its turn from the same generator.
            ChooseAndOpen(*form1, form1->Shape2);
            // The card takes one draw of range 2, where 0 gives CardIsBlack 0 and anything else
            // gives 1. If the card had a generator of its own, this extra draw on the reference
            // would throw off the quotations that follow.
            QCOMPARE(program->Practice().State().CardIsBlack, reference.Draw(2) == 0 ? 0 : 1);
            form1->Timer2->fire();
        }
        QTest::mouseClick(form6->Label1, Qt::LeftButton);
        const int expected = reference.Draw(quotes::QuoteCount);
        QCOMPARE(form6->QuoteIndex(), expected);
        QCOMPARE(form6->Label1->text(), quotation(expected));
        drawn << expected;
    }
    // Guards the test's own premise: without two equal neighbours among the 20, a program that
    // avoided repeating a quotation could pass unnoticed.
    QVERIFY2(std::adjacent_find(drawn.begin(), drawn.end()) != drawn.end(),
             "the seed no longer draws the same quotation twice in a row");
    // Clicks change neither the clock nor the timer.
    QCOMPARE(form1->Label15->text(), QStringLiteral("0"));
    QCOMPARE(form6->Timer1->interval(), 60000);
}

void QuotesTest::startTimeIsSetOnceAtStartUp() {
    // The fixture's program is ended first, and form1 and form6 must not be used again until they
    // point into the new one.
    endProgram();
    // The two readings bracket the construction, because the exact second at which the label is
    // filled cannot be known.
    const QTime before = QTime::currentTime();
    program = std::make_unique<StartedProgram>(Seed);
    const QTime after = QTime::currentTime();
    form1 = &program->Form1();
    form6 = &program->Form6();
    // The new program's timers are put under the test's control before it is shown, so that no
    // real tick mixes with the ones fired below.
    form1->Timer1->setManual(true);
    form1->Timer2->setManual(true);
    form6->Timer1->setManual(true);
    // Any second from just before the window was made to just after it, midnight included.
    const ui::Label* label = form1->Label13;
    auto longTime = [label](const QTime& t) {
        return ui::fittedTimeOfDay(QLocale::system(), t, label->font(), label->width());
    };
    // Milliseconds are dropped so that no second is missed. From 10:00:00.900 to 10:00:01.100 is
    // less than a whole second, but counting from 10:00:00.000 gives 1, and both seconds are
    // accepted.
    const QTime first(before.hour(), before.minute(), before.second());
    QStringList accepted{longTime(after)};
    // Across midnight secsTo is negative: from 23:59:59 to 00:00:00 it is -86399. The maximum with
    // 0 still lets the loop add 23:59:59, and the later time is already in the list.
    for (int s = 0; s <= std::max(0, first.secsTo(after)); ++s)
        accepted << longTime(first.addSecs(s));
    QVERIFY2(accepted.contains(form1->Label13->text()), qPrintable(form1->Label13->text()));
    // Whole in its label, which keeps its size.
    QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
             qPrintable(label->text()));
    // The long time of day, without the zone Qt's long format adds.
    const QString zone = QTimeZone::systemTimeZone().abbreviation(QDateTime::currentDateTime());
    QVERIFY2(!form1->Label13->text().contains(zone), qPrintable(form1->Label13->text()));

    program->Show();
    // Any code that wrote the start time again would overwrite this text, even within the same
    // second, where a repeated time would look unchanged.
    const QString marker = QStringLiteral("marker");
    form1->Label13->setText(marker);
    // Reaches minute thirty, so that the notice is up for the click on Label16 at the end.
    tick(31);
    QTest::mouseClick(form1->Button7, Qt::LeftButton);
    form1->N2->trigger();
    // Off by the button, then on again by the menu, so both ways are covered.
    toggle(true);
    toggle(false);
    QTest::mouseClick(form1->Label16, Qt::LeftButton);
    QCOMPARE(form1->Label13->text(), marker);
    QCOMPARE(form1->Label13->size(), QSize(33, 13));
}

QTEST_MAIN(QuotesTest)
#include "QuotesTest.moc"
