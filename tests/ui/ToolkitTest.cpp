/*
 * Drives the toolkit in namespace ui through its calls, Qt events and signals, and compares what
 * comes out: signal counts, pixels, sizes, window positions and formatted times. The test class
 * has no fields, so tests share no state, and each builds the objects it needs. A function whose
 * name ends in _data fills a table of named rows; the function without that ending then runs once
 * a row and fetches its columns by name. Window tests show a form, wait until it is exposed and
 * then poll with the QTRY_ macros, because a window manager may place or resize it some time after
 * show() returns.
 */
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/PixelArt.h"
#include "ui/Shape.h"
#include "ui/Style.h"
#include "ui/TimeOfDay.h"
#include "ui/Timer.h"

#include <QAccessible>
#include <QActionGroup>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {
// The program's pictures, decoded both ways below.
#include "keys/HandLeft.xpm"
#include "keys/HandRight.xpm"
#include "ui/ProgramIcon.xpm"
#include "ui/ProgramIcon16.xpm"
#include "ui/ProgramIcon48.xpm"
// The header promises 2 x 1 pixels, one colour and one character a pixel. The row's second pixel
// is b, but only a has a colour, so the picture cannot be decoded.
const char* const broken_xpm[] = {"2 1 1 1", "a c #102030", "ab"};
// Well-formed XPM: the 2 at the end of the header gives each pixel a two-character key. The
// decoder under test is expected to turn it down all the same.
const char* const two_per_pixel_xpm[] = {"1 1 1 2", "aa c None", "aa"};

// How a label is changed behind ui::Label's back, and where it stands meanwhile.
enum { TextThroughQLabel, TextThroughConnection, FontThroughQLabel };
// HiddenLabel hides only the label on a shown window; HiddenWindow leaves the form unshown until
// the change has been made.
enum { ShownLabel, HiddenLabel, HiddenWindow };

/// Runs `seen` whenever its parent receives an event of `type`, before the parent handles it.
class EventWatch : public QObject {
public:
    // Being the parent is not enough to see events: the caller must also pass the watch to
    // installEventFilter(). The parent owns the watch, so whatever `seen` captures by reference
    // must outlive the parent's last event of that type.
    EventWatch(QObject* parent, QEvent::Type type, std::function<void()> seen)
        : QObject(parent)
        , type_(type)
        , seen_(std::move(seen)) {}

protected:
    // Qt calls a filter before the watched object's own handler. Returning the base class's
    // result, which is false, lets the event go on, so watching changes nothing for the parent.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == type_)
            seen_();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};
} // namespace

// Qt Test finds tests through the meta-object, so a function runs only if it is declared among
// these private slots, and the slots run in this order. A _data slot is not a test of its own; it
// must carry its test's exact name plus the suffix, or the test finds no table.
class ToolkitTest : public QObject {
    Q_OBJECT
private slots:
    void enablingAnEnabledTimerKeepsItsPeriod();
    void changingTheIntervalRestartsThePeriod();
    void aDisabledTimerNeverTicks();
    void manualTimerTicksOnlyWhenFired();
    void shapeDrawsItsOutlineInsideItsBounds_data();
    void shapeDrawsItsOutlineInsideItsBounds();
    void shapeWithoutFillShowsWhatLiesBelow();
    void shapeReportsTheReleaseOfAnyButton_data();
    void shapeReportsTheReleaseOfAnyButton();
    void labelSizing();
    void labelOnAHiddenFormFitsOnceShown();
    void labelOnAHiddenFormIsFittedBeforeItsFirstPaint();
    void labelFollowsChangesMadeThroughQLabel_data();
    void labelFollowsChangesMadeThroughQLabel();
    void pixelArtDecodesAsQtDoes_data();
    void pixelArtDecodesAsQtDoes();
    void labelShowsMarkupAsText();
    void labelClickNeedsPressAndReleaseOnIt();
    void menuClickLeavesTheMarkWhereTheProgramPutIt();
    void radioMarkMovesOnlyByCode();
    void buttonReportsOnlyFocusMovedToIt_data();
    void buttonReportsOnlyFocusMovedToIt();
    void formIsPlacedByItsOuterSize();
    void frameTooThickForTheContentAddsToTheClientArea_data();
    void frameTooThickForTheContentAddsToTheClientArea();
    void windowBelowATallerOneMovesClearOfIt_data();
    void windowBelowATallerOneMovesClearOfIt();
    void shrunkAreaMovesAWindowItWouldLeaveOutside_data();
    void shrunkAreaMovesAWindowItWouldLeaveOutside();
    void windowIsMovedJustEnoughToLieInside_data();
    void windowIsMovedJustEnoughToLieInside();
    void showingInFrontRestoresAMinimisedWindow();
    void fixedClientFormKeepsItsClientSize();
    void dialogFormKeepsItsOuterSize();
    void missingFamiliesGetTheStandIn();
    void longTimeOfDayHasNoZone_data();
    void longTimeOfDayHasNoZone();
    void fittedTimeOfDayDropsWholeFields_data();
    void fittedTimeOfDayDropsWholeFields();
};

// qSleep() runs no event loop, so the timer cannot tick and start a new period during the pause.
// After 150 of 400 ms at most 250 remain; the limit of 260 allows for coarse timers, while a
// restart would show nearly 400.
void ToolkitTest::enablingAnEnabledTimerKeepsItsPeriod() {
    ui::Timer timer(nullptr, QStringLiteral("t"), 400, true);
    QTest::qSleep(150);
    timer.setEnabled(true);
    QVERIFY2(timer.remainingTime() <= 260, "enabling again must not restart the period");
    timer.setEnabled(false);
    QCOMPARE(timer.remainingTime(), -1);
    // Going through disabled does start a full period. The old one would have 250 ms left at most,
    // so more than 300 proves the restart and still leaves a slow machine 100 ms.
    timer.setEnabled(true);
    QVERIFY(timer.remainingTime() > 300);
}

void ToolkitTest::changingTheIntervalRestartsThePeriod() {
    ui::Timer timer(nullptr, QStringLiteral("t"), 400, true);
    QTest::qSleep(150);
    timer.setInterval(400);
    QVERIFY2(timer.remainingTime() <= 260, "the same interval changes nothing");
    // Had the period merely been stretched, 500 - 150 = 350 ms would remain. Only a fresh start
    // leaves more than 400.
    timer.setInterval(500);
    QVERIFY(timer.remainingTime() > 400);
    QCOMPARE(timer.interval(), 500);
}

// Neither a call of fire() nor the passing of twenty 1 ms periods may tick while the timer is
// disabled. The last two lines show that the same timer and spy do work once it is enabled, so the
// count of 0 means something.
void ToolkitTest::aDisabledTimerNeverTicks() {
    ui::Timer timer(nullptr, QStringLiteral("t"), 1, false);
    QSignalSpy ticks(&timer, &ui::Timer::ticked);
    timer.fire();
    QTest::qWait(20);
    QCOMPARE(ticks.count(), 0);
    timer.setEnabled(true);
    QVERIFY(ticks.wait(1000));
}

void ToolkitTest::manualTimerTicksOnlyWhenFired() {
    ui::Timer timer(nullptr, QStringLiteral("t"), 1, true);
    // No event loop has run since the enabled timer was made, so its 1 ms period cannot have
    // ticked before manual mode is set.
    timer.setManual(true);
    QSignalSpy ticks(&timer, &ui::Timer::ticked);
    QTest::qWait(20);
    QCOMPARE(ticks.count(), 0);
    // The count is read straight after the call, so fire() has to emit the tick before it returns.
    // Manual mode is separate from being disabled: the timer still calls itself enabled.
    timer.fire();
    QCOMPARE(ticks.count(), 1);
    QVERIFY(timer.isEnabled());
}

void ToolkitTest::shapeDrawsItsOutlineInsideItsBounds_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("a 1 px pen takes the outermost pixels") << 1;
    QTest::newRow("a 2 px pen takes two pixels on every side") << 2;
}

// Samples the middle of each side from the edge inwards. With a 2 px pen, columns 0, 1, 18 and 19
// and rows 0, 1, 28 and 29 must be red; column 2 and row 2 must already show the grey fill. A pen
// centred on the bounds would lose part of its width outside them.
void ToolkitTest::shapeDrawsItsOutlineInsideItsBounds() {
    QFETCH(int, width);
    ui::Shape shape(nullptr, QStringLiteral("s"), QRect(0, 0, 20, 30));
    shape.setFill(QColor(192, 192, 192));
    shape.setPen(Qt::red, width);
    const QImage image = shape.grab().toImage();
    QCOMPARE(image.size(), QSize(20, 30));
    for (int i = 0; i < width; ++i) {
        QCOMPARE(image.pixelColor(i, 15), QColor(Qt::red));
        QCOMPARE(image.pixelColor(19 - i, 15), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, i), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 29 - i), QColor(Qt::red));
    }
    QCOMPARE(image.pixelColor(width, 15), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(10, width), QColor(192, 192, 192));
}

void ToolkitTest::shapeWithoutFillShowsWhatLiesBelow() {
    QWidget parent;
    parent.resize(40, 40);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, Qt::green);
    parent.setPalette(p);
    parent.setAutoFillBackground(true);
    // The parent owns the shape. The picture is grabbed from the parent, because only there do the
    // shape and what lies below it come together.
    auto* frame = new ui::Shape(&parent, QStringLiteral("frame"), QRect(5, 5, 30, 30));
    frame->setNoFill();
    frame->setPen(Qt::red, 1);
    const QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::green));
    // The shape starts at x = 5, so this is its leftmost column in the parent's coordinates.
    QCOMPARE(image.pixelColor(5, 20), QColor(Qt::red));
}

void ToolkitTest::shapeReportsTheReleaseOfAnyButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("the left button") << Qt::LeftButton;
    QTest::newRow("the right button") << Qt::RightButton;
    QTest::newRow("the middle button") << Qt::MiddleButton;
}

// mouseClick() sends a press and a release. One signal for the pair is expected, with the button
// as its first argument.
void ToolkitTest::shapeReportsTheReleaseOfAnyButton() {
    QFETCH(Qt::MouseButton, button);
    ui::Shape shape(nullptr, QStringLiteral("s"), QRect(0, 0, 20, 20));
    QSignalSpy up(&shape, &ui::Shape::mouseUp);
    QTest::mouseClick(&shape, button, {}, QPoint(5, 5));
    QCOMPARE(up.count(), 1);
    QCOMPARE(up.at(0).at(0).value<Qt::MouseButton>(), button);
}

void ToolkitTest::labelSizing() {
    QWidget parent;
    // The window is shown before the labels get their texts, because the labels of a hidden window
    // are fitted later and the sizes below are read at once.
    parent.show();
    // A label made from a point takes its size from its text; one made from a rectangle, like
    // `fixed` below, keeps that rectangle whatever its text. The labels are declared after
    // `parent`, so they are destroyed first and the parent does not delete objects on the stack.
    ui::Label fits(&parent, QStringLiteral("fits"), QPoint(3, 4));
    fits.setFont(ui::font(ui::Verdana, 11));
    fits.setText(QStringLiteral("Неправильных:"));
    QCOMPARE(fits.pos(), QPoint(3, 4));
    QCOMPARE(fits.size(), fits.sizeHint());
    const int shortWidth = fits.width();
    fits.setText(QStringLiteral("Неправильных: и ещё"));
    QVERIFY(fits.width() > shortWidth);

    ui::Label fixed(&parent, QStringLiteral("fixed"), QRect(1, 2, 33, 13));
    fixed.setText(QStringLiteral("a long text that does not fit"));
    QCOMPARE(fixed.geometry(), QRect(1, 2, 33, 13));

    ui::Label wrapped(&parent, QStringLiteral("wrapped"), QPoint(0, 0));
    // With word wrap the width set here is a given, and only the height follows the text: 100
    // stays and 10 has to grow.
    wrapped.resize(100, 10);
    wrapped.setWordWrap(true);
    wrapped.setText(QStringLiteral("слово слово слово слово слово слово слово"));
    QCOMPARE(wrapped.width(), 100);
    // Asks for at least two lines of text without fixing the number, which depends on the font.
    QVERIFY(wrapped.height() > 2 * QFontMetrics(wrapped.font()).height() - 1);
    QVERIFY(fixed.isTransparent());
    // A label is transparent until it is given a background; `fixed` has served as the untouched
    // one up to here.
    ui::setBackground(fixed, Qt::gray);
    QVERIFY(!fixed.isTransparent());
}

void ToolkitTest::labelOnAHiddenFormFitsOnceShown() {
    // The fitting of a hidden window's labels waits; whatever changed meanwhile must show.
    ui::Form form(QStringLiteral("form"));
    auto* fits = new ui::Label(form.client(), QStringLiteral("fits"), QPoint(3, 4));
    auto* wrapped = new ui::Label(form.client(), QStringLiteral("wrapped"), QPoint(0, 20));
    wrapped->resize(100, 10);
    wrapped->setWordWrap(true);
    fits->setText(QStringLiteral("Неправильных:"));
    wrapped->setText(QStringLiteral("слово слово слово слово слово слово слово"));
    // Captures by reference, so each call looks at the labels as they are then. The plain label
    // must match its size hint; the wrapped one keeps its width of 100 and takes the height its
    // text needs at that width.
    auto fitted = [&] {
        return fits->size() == fits->sizeHint() && wrapped->width() == 100 &&
               wrapped->height() == wrapped->heightForWidth(100);
    };
    // Fits the texts while the form is still hidden, for code that needs the sizes before it shows
    // the window.
    ui::layOutText(form);
    QVERIFY(fitted());
    // Both texts change after a fitting, one growing and one shrinking. The earlier fitting must
    // not count as done when the form is shown.
    fits->setText(QStringLiteral("Неправильных: и ещё"));
    wrapped->setText(QStringLiteral("слово"));
    form.show();
    QVERIFY(fitted());
    form.hide();
    // The same for a font changed while a window that has been shown before is hidden again.
    fits->setFont(ui::font(ui::Verdana, 20));
    form.show();
    QVERIFY(fitted());
    // On a shown form there is no later moment to wait for: the label must fit as soon as the call
    // returns.
    fits->setText(QStringLiteral("Н"));
    QVERIFY(fitted());
}

void ToolkitTest::labelOnAHiddenFormIsFittedBeforeItsFirstPaint() {
    ui::Form form(QStringLiteral("form"));
    auto* label = new ui::Label(form.client(), QStringLiteral("fits"), QPoint(3, 4));
    label->setText(QStringLiteral("Неправильных: и ещё"));
    // A window nobody has opened measures nothing.
    QVERIFY(label->size() != label->sizeHint());
    // A default QSize is invalid, so it doubles as the mark that no paint has been seen. Only the
    // first paint is recorded; a late fitting followed by a second paint would still fail the
    // test.
    QSize painted;
    auto* watch = new EventWatch(label, QEvent::Paint, [&] {
        if (!painted.isValid())
            painted = label->size();
    });
    label->installEventFilter(watch);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window can be exposed before the label's paint event arrives, so this polls for it.
    QTRY_VERIFY(painted.isValid());
    QCOMPARE(painted, label->sizeHint());
}

void ToolkitTest::labelFollowsChangesMadeThroughQLabel_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("where");
    const struct {
        const char* name;
        int change;
    } changes[] = {{"text through a QLabel*", TextThroughQLabel},
                   {"text through a connection to QLabel::setText", TextThroughConnection},
                   {"font through a QLabel*", FontThroughQLabel}};
    const struct {
        const char* name;
        int where;
    } places[] = {{"shown", ShownLabel},
                  {"hidden on a shown window", HiddenLabel},
                  {"on a hidden window, then shown", HiddenWindow}};
    // Crosses the three kinds of change with the three places, which gives nine rows.
    for (const auto& change : changes) {
        for (const auto& place : places)
            QTest::addRow("%s, %s", change.name, place.name) << change.change << place.where;
    }
}

void ToolkitTest::labelFollowsChangesMadeThroughQLabel() {
    QFETCH(int, change);
    QFETCH(int, where);
    ui::Form form(QStringLiteral("form"));
    auto* label = new ui::Label(form.client(), QStringLiteral("fits"), QPoint(3, 4));
    label->setText(QStringLiteral("5"));
    label->setAccessibleCaption(QStringLiteral("Правильных"));
    // A child hidden explicitly stays hidden when its window is shown, so hiding it before
    // form.show() gives a hidden label on a shown window.
    if (where == HiddenLabel)
        label->hide();
    if (where != HiddenWindow)
        form.show();
    // Taken before the change. For a window still hidden this is the unfitted size, otherwise the
    // size that fits the text 5.
    const QSize before = label->size();

    // QLabel::setText() and QWidget::setFont() are not virtual, so calls through this pointer
    // bypass functions of the same name in ui::Label. The label has to notice the change by some
    // other way.
    QLabel* plain = label;
    QLineEdit source;
    QObject::connect(&source, &QLineEdit::textChanged, plain, &QLabel::setText);
    switch (change) {
    case TextThroughQLabel:
        plain->setText(QStringLiteral("12   (осталось 18)"));
        break;
    case TextThroughConnection:
        // Changing the line edit's text emits textChanged, which calls QLabel::setText() directly
        // before this line returns.
        source.setText(QStringLiteral("12   (осталось 18)"));
        break;
    default:
        plain->setFont(ui::font(ui::Verdana, 20));
        break;
    }
    if (where == HiddenWindow)
        form.show();

    QVERIFY(label->size() != before);
    QCOMPARE(label->size(), label->sizeHint());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    QVERIFY(accessible);
    // The accessible name is the caption, a colon and the current text, with runs of spaces
    // reduced to one: the three spaces after 12 become a single one. A change of font leaves the
    // text 5 in place.
    QCOMPARE(accessible->text(QAccessible::Name),
             change == FontThroughQLabel ? QStringLiteral("Правильных: 5")
                                         : QStringLiteral("Правильных: 12 (осталось 18)"));
}

void ToolkitTest::pixelArtDecodesAsQtDoes_data() {
    QTest::addColumn<const char* const*>("xpm");
    QTest::addColumn<bool>("readable");
    using Xpm = const char* const*;
    // The arrays differ in length and thus in type; the cast gives them the one pointer type that
    // the column was declared with.
    QTest::newRow("the program icon") << Xpm(program_icon_xpm) << true;
    QTest::newRow("the program icon at 16 px") << Xpm(program_icon_16_xpm) << true;
    QTest::newRow("the program icon at 48 px") << Xpm(program_icon_48_xpm) << true;
    QTest::newRow("the left hand") << Xpm(hand_left) << true;
    QTest::newRow("the right hand") << Xpm(hand_right) << true;
    QTest::newRow("a pixel of no colour given") << Xpm(broken_xpm) << false;
    // Qt itself can read this picture. The row holds ui::pixelArt() to its narrower rule of one
    // character a pixel, with a null image for anything else.
    QTest::newRow("two characters a pixel") << Xpm(two_per_pixel_xpm) << false;
}

void ToolkitTest::pixelArtDecodesAsQtDoes() {
    QFETCH(const char* const*, xpm);
    QFETCH(bool, readable);
    // A picture that cannot be read gives a null image, so isNull() has to be the opposite of
    // `readable`. Qt's own reader is the reference only for the readable ones. Images of different
    // formats never compare equal, hence the conversion, which also ties ui::pixelArt() to
    // premultiplied ARGB.
    const QImage ours = ui::pixelArt(xpm);
    QCOMPARE(ours.isNull(), !readable);
    if (readable)
        QCOMPARE(ours, QImage(xpm).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// QLabel's default is to guess the format, which would show this text as a bold x.
void ToolkitTest::labelShowsMarkupAsText() {
    ui::Label label(nullptr, QStringLiteral("l"), QPoint(0, 0));
    label.setText(QStringLiteral("<b>x</b>"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void ToolkitTest::labelClickNeedsPressAndReleaseOnIt() {
    ui::Label label(nullptr, QStringLiteral("l"), QRect(0, 0, 50, 20));
    QSignalSpy clicks(&label, &ui::Label::clicked);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 1);
    // Neither of the next two may add a click: the first uses the right button, the second presses
    // inside but releases at x = 80, beyond the label's width of 50. The count stays at 1.
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(80, 10));
    QCOMPARE(clicks.count(), 1);
}

void ToolkitTest::menuClickLeavesTheMarkWhereTheProgramPutIt() {
    QObject owner;
    ui::MenuItem item(QStringLiteral("item"), QStringLiteral("Item"), &owner);
    // Triggering a checkable QAction normally flips its mark. Here a click may only be reported;
    // the program moves the mark. Both starting states are tried, since an item that always ended
    // up marked, or always unmarked, would pass one of them.
    item.setCheckItem();
    item.setCheckMark(true);
    QSignalSpy clicks(&item, &ui::MenuItem::clicked);
    item.trigger();
    QCOMPARE(clicks.count(), 1);
    QVERIFY(item.isChecked());
    item.setCheckMark(false);
    item.trigger();
    QVERIFY(!item.isChecked());
}

void ToolkitTest::radioMarkMovesOnlyByCode() {
    QObject owner;
    QActionGroup* group = ui::radioGroup(&owner);
    // The items are declared after `owner`, their parent, so they are destroyed before it and not
    // deleted a second time.
    ui::MenuItem a(QStringLiteral("a"), QStringLiteral("A"), &owner);
    ui::MenuItem b(QStringLiteral("b"), QStringLiteral("B"), &owner);
    ui::MenuItem c(QStringLiteral("c"), QStringLiteral("C"), &owner);
    for (ui::MenuItem* item : {&a, &b, &c})
        item->setRadioItem(group);
    b.setCheckMark(true);
    // Choosing another item of the group must leave the mark on b, and choosing b itself must not
    // take it off.
    c.trigger();
    QVERIFY(!a.isChecked());
    QVERIFY(b.isChecked());
    QVERIFY(!c.isChecked());
    b.trigger();
    QVERIFY(b.isChecked());
    // The new mark is set before the old one is cleared, so for a moment the program asks for two.
    // Clearing b must not disturb c, which ends as the only marked item.
    c.setCheckMark(true);
    b.setCheckMark(false);
    QVERIFY(!a.isChecked());
    QVERIFY(!b.isChecked());
    QVERIFY(c.isChecked());
}

// `fromOther` says whether another button got the focus in between. The same reason can then give
// both answers: a window's activation reports the button if the focus had gone elsewhere, but not
// if the button had it last.
void ToolkitTest::buttonReportsOnlyFocusMovedToIt_data() {
    QTest::addColumn<bool>("fromOther");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("entered");
    auto row = [](const char* name, bool fromOther, Qt::FocusReason reason, bool entered) {
        QTest::newRow(name) << fromOther << reason << entered;
    };
    row("Tab moves the focus to it", true, Qt::TabFocusReason, true);
    row("Shift+Tab moves the focus to it", true, Qt::BacktabFocusReason, true);
    row("a click moves the focus to it", true, Qt::MouseFocusReason, true);
    row("the program moves the focus to it", true, Qt::OtherFocusReason, true);
    // The program moved the focus to it while the window was inactive.
    row("its window is activated after the focus moved to it", true, Qt::ActiveWindowFocusReason,
        true);
    row("its window is activated again", false, Qt::ActiveWindowFocusReason, false);
    row("a menu closes", false, Qt::PopupFocusReason, false);
    row("the menu bar lets go of the keyboard", false, Qt::MenuBarFocusReason, false);
    row("the program focuses it again", false, Qt::OtherFocusReason, false);
}

void ToolkitTest::buttonReportsOnlyFocusMovedToIt() {
    QFETCH(bool, fromOther);
    QFETCH(Qt::FocusReason, reason);
    QWidget window;
    ui::Button other(&window, QStringLiteral("a"), QRect(0, 0, 40, 17), QStringLiteral("-"));
    ui::Button button(&window, QStringLiteral("b"), QRect(0, 20, 40, 17), QStringLiteral("+"));
    // Sends the event straight to the widget, so the test needs neither a shown nor an active
    // window and can give any reason. No FocusOut is sent: the button has to learn from the
    // other's FocusIn that the focus went away.
    auto focusIn = [](QWidget* w, Qt::FocusReason why) {
        QFocusEvent event(QEvent::FocusIn, why);
        QApplication::sendEvent(w, &event);
    };
    focusIn(&button, Qt::TabFocusReason);
    if (fromOther)
        focusIn(&other, Qt::TabFocusReason);
    // The spy starts after the preparations, so the report from the button's first focus is not
    // counted. The row "a menu closes" runs button, button and expects none; "a click" runs
    // button, other, button and expects one.
    QSignalSpy entered(&button, &ui::Button::entered);
    focusIn(&button, reason);
    QTEST(entered.count() == 1, "entered");
}

void ToolkitTest::formIsPlacedByItsOuterSize() {
    ui::Form form(QStringLiteral("Form"));
    form.setOuterGeometry(QRect(194, 107, 483, 320));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry(), QRect(194, 107, 483, 320));
    const QMargins m = form.frameMargins();
    // The rectangle given is that of the frame. The form's own size is what the margins leave:
    // with 2 px on every side, 479 x 316.
    QCOMPARE(form.size(), QSize(483 - m.left() - m.right(), 320 - m.top() - m.bottom()));
    QCOMPARE(form.palette().color(QPalette::Window), ui::Cream);
}

void ToolkitTest::frameTooThickForTheContentAddsToTheClientArea_data() {
    QTest::addColumn<QRect>("child");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QSize>("outer");
    // The design's outer size is 200 x 60; the platform's frame is 2 px on every side, which
    // leaves a client area of 196 x 56. An invalid size: only the content's size is known.
    auto row = [](const char* name, QRect child, bool menu, bool dialog, QSize outer) {
        QTest::newRow(name) << child << menu << dialog << outer;
    };
    row("room for the content", QRect(8, 30, 50, 17), false, false, QSize(200, 60));
    row("touching the bottom right", QRect(146, 39, 50, 17), false, false, QSize(200, 60));
    // The control ends at 48 + 17 = 65, 9 px below the client area's 56, so the outer height grows
    // from 60 to 69. The row before ends exactly at 196 and 56 and needs nothing.
    row("the bottom row cut", QRect(8, 48, 50, 17), false, false, QSize(200, 69));
    row("a dialog's bottom row cut", QRect(8, 48, 50, 17), false, true, QSize(200, 69));
    // 150 + 60 = 210 is 14 px more than the 196 available, so the width becomes 214. Each
    // direction grows on its own.
    row("too wide", QRect(150, 8, 60, 17), false, false, QSize(214, 60));
    // This band ends at 220, past the right edge, but starts left of 0. A control that runs off
    // the near edge is meant to be cut and does not make the window grow in that direction.
    row("a band off the left edge", QRect(-10, 8, 230, 17), false, false, QSize(200, 60));
    row("a band off the top edge", QRect(8, -4, 50, 90), false, false, QSize(200, 60));
    row("below a menu bar", QRect(8, 40, 50, 17), true, false, QSize());
}

void ToolkitTest::frameTooThickForTheContentAddsToTheClientArea() {
    QFETCH(QRect, child);
    QFETCH(bool, menu);
    QFETCH(bool, dialog);
    QFETCH(QSize, outer);
    ui::Form form(QStringLiteral("Form"));
    if (menu)
        form.menuBar()->addMenu(QStringLiteral("Файл"));
    // Declared after the form and so destroyed before it, although the form's client area is its
    // parent.
    ui::Button button(form.client(), QStringLiteral("Button1"), child, QStringLiteral("OK"));
    if (dialog)
        form.setDialogBorder();
    form.setOuterGeometry(QRect(100, 80, 200, 60));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Growth goes to the right and downwards; the top left corner stays where it was placed.
    QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(100, 80));
    if (outer.isValid())
        QTRY_COMPARE(form.frameGeometry().size(), outer);
    // Wherever the frame cut it, the control is whole; a band is cut only where it runs off.
    const QRect shown = form.client()->rect().intersected(child);
    QVERIFY(shown.bottom() == child.bottom() || child.top() < 0);
    QVERIFY(shown.right() == child.right() || child.left() < 0);
    // A dialog cannot be resized by the user, and this must still hold after the frame has made it
    // grow.
    if (dialog)
        QCOMPARE(form.minimumSize(), form.maximumSize());
}

void ToolkitTest::windowBelowATallerOneMovesClearOfIt_data() {
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    // The window above: designed 200 x 60 at 100,80, its frame 2 px on each side; a control
    // whose bottom is `bottom`. The one below is designed at 100,145.
    QTest::newRow("above keeps its designed size") << 50 << 145;
    // 58 px of content and 4 px of frame make 62, so the upper window ends at 80 + 62 = 142, short
    // of 145, and the lower one stays.
    QTest::newRow("above grows, still clear") << 58 << 145;
    // 65 + 4 = 69 makes it end at 149, past 145. The lower window moves to 149, the first free
    // row, with no gap.
    QTest::newRow("above grows over it") << 65 << 149;
}

void ToolkitTest::windowBelowATallerOneMovesClearOfIt() {
    QFETCH(int, bottom);
    ui::Form above(QStringLiteral("Above"));
    // The height of 17 is taken off so that the control ends exactly at `bottom`.
    ui::Button button(above.client(), QStringLiteral("Button1"), QRect(8, bottom - 17, 50, 17),
                      QStringLiteral("OK"));
    above.setOuterGeometry(QRect(100, 80, 200, 60));
    ui::Form below(QStringLiteral("Below"));
    below.setDialogBorder();
    below.setFixedClientGeometry(QPoint(100, 145), QSize(150, 40));
    below.setBelow(above);
    above.show();
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&above));
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    // The designed height of 60 is the least; beyond that the content decides, with 2 px of frame
    // above and 2 below.
    QTRY_COMPARE(above.frameGeometry().height(), std::max(60, bottom + 4));
    QFETCH(int, top);
    QTRY_COMPARE(below.frameGeometry().topLeft(), QPoint(100, top));
    QVERIFY(!above.frameGeometry().intersects(below.frameGeometry()));
}

void ToolkitTest::shrunkAreaMovesAWindowItWouldLeaveOutside_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("placed");
    // The window's outer rectangle: 300 x 200 at 100,80.
    QTest::newRow("still inside") << QRect(0, 0, 640, 480) << QPoint(100, 80);
    // The window ends at 400 and 280. To end at 320 and 240 it moves to 320 - 300 = 20 and 240 -
    // 200 = 40.
    QTest::newRow("past the right and bottom") << QRect(0, 0, 320, 240) << QPoint(20, 40);
    QTest::newRow("under a new panel") << QRect(0, 100, 800, 500) << QPoint(100, 100);
    // The window cannot fit in either direction, so its top left corner takes that of the area and
    // the rest hangs over on the right and below.
    QTest::newRow("smaller than the window") << QRect(0, 0, 200, 150) << QPoint(0, 0);
}

void ToolkitTest::shrunkAreaMovesAWindowItWouldLeaveOutside() {
    QFETCH(QRect, area);
    ui::Form form(QStringLiteral("Form"));
    form.setOuterGeometry(QRect(100, 80, 300, 200));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window must have settled at its designed place first, or a late placement could undo the
    // move that the signal causes.
    QTRY_COMPARE(form.frameGeometry(), QRect(100, 80, 300, 200));
    // As a screen tells of an area that a resolution change or a panel shrank.
    emit form.screen()->availableGeometryChanged(area);
    QFETCH(QPoint, placed);
    QTRY_COMPARE(form.frameGeometry().topLeft(), placed);
    // A window is moved into a smaller area, never shrunk to fit it.
    QCOMPARE(form.frameGeometry().size(), QSize(300, 200));
}

void ToolkitTest::windowIsMovedJustEnoughToLieInside_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("placed");
    // The area: a 640 × 480 screen with a 30 px panel along its top.
    QTest::newRow("inside") << QRect(194, 107, 315, 300) << QPoint(194, 107);
    QTest::newRow("touching every edge") << QRect(0, 30, 640, 450) << QPoint(0, 30);
    // 640 - 483 = 157; only x changes. In the next row 480 - 107 = 373 changes only y.
    QTest::newRow("past the right") << QRect(194, 107, 483, 320) << QPoint(157, 107);
    QTest::newRow("past the bottom") << QRect(100, 432, 477, 107) << QPoint(100, 373);
    QTest::newRow("past both") << QRect(600, 400, 100, 100) << QPoint(540, 380);
    QTest::newRow("under the panel") << QRect(10, 0, 100, 100) << QPoint(10, 30);
    QTest::newRow("left of the screen") << QRect(-10, 100, 100, 100) << QPoint(0, 100);
    // When both edges cannot be kept inside, the left and top ones win, so the title bar stays
    // within reach below the panel.
    QTest::newRow("wider and taller than the area") << QRect(50, 50, 700, 500) << QPoint(0, 30);
}

void ToolkitTest::windowIsMovedJustEnoughToLieInside() {
    QFETCH(QRect, window);
    QFETCH(QPoint, placed);
    // The placement is plain arithmetic on rectangles, so this needs no window. The size must come
    // back unchanged.
    QCOMPARE(ui::placedInside(window, QRect(0, 30, 640, 450)), QRect(placed, window.size()));
}

void ToolkitTest::fixedClientFormKeepsItsClientSize() {
    ui::Form form(QStringLiteral("Form"));
    form.setDialogBorder();
    // The two arguments measure different things: the point is the frame's top left corner, while
    // the size is that of the client area without the frame.
    form.setFixedClientGeometry(QPoint(194, 432), QSize(473, 103));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(194, 432));
    QCOMPARE(form.size(), QSize(473, 103));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void ToolkitTest::dialogFormKeepsItsOuterSize() {
    ui::Form form(QStringLiteral("Form"));
    form.setDialogBorder();
    form.setOuterGeometry(QRect(321, 152, 224, 228));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry(), QRect(321, 152, 224, 228));
    // The window manager reads a fixed size from equal minimum and maximum sizes.
    QCOMPARE(form.minimumSize(), form.size());
    QCOMPARE(form.maximumSize(), form.size());
    QVERIFY(form.windowFlags() & Qt::Dialog);
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void ToolkitTest::showingInFrontRestoresAMinimisedWindow() {
    ui::Form form(QStringLiteral("Form"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMinimized);
    // Minimising may take effect only after a while. Without this wait the test could pass on a
    // window that had not been minimised yet.
    QTRY_VERIFY(form.isMinimized());
    form.showInFront();
    QTRY_VERIFY(!form.isMinimized());
    QVERIFY(form.isVisible());
}

void ToolkitTest::missingFamiliesGetTheStandIn() {
    const QFont f = ui::font(ui::Verdana, 13, true, true);
    QCOMPARE(f.pixelSize(), 13);
    QVERIFY(f.bold());
    QVERIFY(f.italic());
    QCOMPARE(QFontInfo(f).family(), ui::standIn(ui::Verdana));
    QCOMPARE(QFontInfo(ui::font(ui::MsSansSerif, 11)).family(), ui::standIn(ui::MsSansSerif));
}

void ToolkitTest::longTimeOfDayHasNoZone_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("time");
    // The locale doubles as the row's name. The texts pass through fromUtf8() because several hold
    // digits or letters outside ASCII.
    auto row = [](const char* locale, const char* format, const char* time) {
        QTest::newRow(locale) << QString::fromUtf8(locale) << QString::fromUtf8(format)
                              << QString::fromUtf8(time);
    };
    // The zone after the time, in brackets, after a comma, before the time, and beside quoted
    // text that must stay.
    row("ru_RU", "HH:mm:ss", "03:09:05");
    row("en_US", "h:mm:ss AP", "3:09:05 AM");
    row("C", "HH:mm:ss", "03:09:05");
    row("ca_ES", "H:mm:ss", "3:09:05");
    row("be_BY", "HH:mm:ss", "03:09:05");
    row("yue_HK", "APh:mm:ss", "上午3:09:05");
    row("my_MM", "HH:mm:ss", "၀၃:၀၉:၀၅");
    // The quoted word and the full stop after it belong to the time and stay; cutting the format
    // off after the seconds would lose them.
    row("bg_BG", "H:mm:ss 'ч'.", "3:09:05 ч.");
    row("nds_DE", "'Klock' H.mm:ss", "Klock 3.09:05");
}

void ToolkitTest::longTimeOfDayHasNoZone() {
    QFETCH(QString, locale);
    const QLocale l(locale);
    QTEST(ui::longTimeFormatWithoutZone(l), "format");
    // One-digit values show the padding: HH gives 03, h and H give 3. The expected texts also use
    // the locale's own digits.
    QTEST(ui::longTimeOfDay(l, QTime(3, 9, 5)), "time");
}

void ToolkitTest::fittedTimeOfDayDropsWholeFields_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    const QTime afternoon(16, 35, 39);
    const QTime morning(9, 5, 7);
    auto row = [](const char* name, const char* locale, QTime time, int width, const char* text) {
        QTest::newRow(name) << QString::fromUtf8(locale) << time << width
                            << QString::fromUtf8(text);
    };
    // 33 px is the start time's label. 12-hour times, with their mark before or after them.
    row("en_US", "en_US", afternoon, 33, "16:35");
    // The locale's single h has no leading zero, and the change to 24 hours keeps it so; ru_RU,
    // with HH, gives 09:05 below.
    row("en_US morning", "en_US", morning, 33, "9:05");
    row("en_US with room for the mark", "en_US", afternoon, 55, "4:35 PM");
    row("en_US with room for all", "en_US", afternoon, 200, "4:35:39 PM");
    row("ko_KR", "ko_KR", afternoon, 33, "16:35");
    row("ar_EG", "ar_EG", afternoon, 33, "٤:٣٥ م");
    // At 33 px this locale still has room for its mark, at 30 px it has not, and the hour turns
    // from 4 to 16.
    row("ar_EG without room for the mark", "ar_EG", afternoon, 30, "١٦:٣٥");
    // 24-hour times, literal text beside them, other separators and digits.
    row("ru_RU", "ru_RU", afternoon, 33, "16:35");
    row("ru_RU morning", "ru_RU", morning, 33, "09:05");
    row("ru_RU with room for all", "ru_RU", afternoon, 200, "16:35:39");
    row("bg_BG", "bg_BG", afternoon, 33, "16:35");
    row("bg_BG with room for its word", "bg_BG", afternoon, 55, "16:35 ч.");
    // The locale's own separator, a full stop, is kept, while the word before the time is dropped.
    row("nds_DE", "nds_DE", afternoon, 33, "16.35");
    row("fa_IR", "fa_IR", afternoon, 33, "۱۶:۳۵");
    row("fr_CA", "fr_CA", afternoon, 33, "16:35");
    // The words stand between and after the fields here. With room they stay and only the seconds
    // go; at 33 px, in the row above, a colon takes their place.
    row("fr_CA with room for the minutes' word", "fr_CA", afternoon, 80, "16 h 35 min");
}

void ToolkitTest::fittedTimeOfDayDropsWholeFields() {
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(int, width);
    // The start time's font, whose stand-in the tests pin.
    const QFont font = ui::font(ui::Verdana, 11);
    const QString text = ui::fittedTimeOfDay(QLocale(locale), time, font, width);
    // Checked apart from the expected text, with the same font that the fitting used: the result
    // must never be wider than the room it was given. On failure the text itself is printed.
    QVERIFY2(QFontMetrics(font).horizontalAdvance(text) <= width, qPrintable(text));
    QTEST(text, "text");
}

// Supplies main() with the application object that widgets need. The generated moc code is
// included below it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(ToolkitTest)
#include "ToolkitTest.moc"
