#include "Button.h"
#include "Fonts.h"
#include "Form.h"
#include "Label.h"
#include "MenuItem.h"
#include "PixelArt.h"
#include "Shape.h"
#include "Timer.h"

#include <QActionGroup>
#include <QFontInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The program's pictures, decoded both ways below.
#include "../../keys/HandLeft.xpm"
#include "../../keys/HandRight.xpm"
#include "ProgramIcon.xpm"
const char* const broken_xpm[] = {"2 1 1 1", "a c #102030", "ab"};
const char* const two_per_pixel_xpm[] = {"1 1 1 2", "aa c None", "aa"};
} // namespace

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
    void pixelArtDecodesAsQtDoes_data();
    void pixelArtDecodesAsQtDoes();
    void labelShowsMarkupAsText();
    void labelClickNeedsPressAndReleaseOnIt();
    void menuClickLeavesTheMarkWhereTheProgramPutIt();
    void radioMarkMovesOnlyByCode();
    void buttonReportsOnlyFocusMovedToIt_data();
    void buttonReportsOnlyFocusMovedToIt();
    void formIsPlacedByItsOuterSize();
    void showingInFrontRestoresAMinimisedWindow();
    void fixedClientFormKeepsItsClientSize();
    void missingFamiliesGetTheStandIn();
};

void ToolkitTest::enablingAnEnabledTimerKeepsItsPeriod() {
    ui::Timer timer(nullptr, QStringLiteral("t"), 400, true);
    QTest::qSleep(150);
    timer.setEnabled(true);
    QVERIFY2(timer.remainingTime() <= 260, "enabling again must not restart the period");
    timer.setEnabled(false);
    QCOMPARE(timer.remainingTime(), -1);
    timer.setEnabled(true);
    QVERIFY(timer.remainingTime() > 300);
}

void ToolkitTest::changingTheIntervalRestartsThePeriod() {
    ui::Timer timer(nullptr, QStringLiteral("t"), 400, true);
    QTest::qSleep(150);
    timer.setInterval(400);
    QVERIFY2(timer.remainingTime() <= 260, "the same interval changes nothing");
    timer.setInterval(500);
    QVERIFY(timer.remainingTime() > 400);
    QCOMPARE(timer.interval(), 500);
}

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
    timer.setManual(true);
    QSignalSpy ticks(&timer, &ui::Timer::ticked);
    QTest::qWait(20);
    QCOMPARE(ticks.count(), 0);
    timer.fire();
    QCOMPARE(ticks.count(), 1);
    QVERIFY(timer.isEnabled());
}

void ToolkitTest::shapeDrawsItsOutlineInsideItsBounds_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("a 1 px pen takes the outermost pixels") << 1;
    QTest::newRow("a 2 px pen takes two pixels on every side") << 2;
}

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
    auto* frame = new ui::Shape(&parent, QStringLiteral("frame"), QRect(5, 5, 30, 30));
    frame->setNoFill();
    frame->setPen(Qt::red, 1);
    const QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::green));
    QCOMPARE(image.pixelColor(5, 20), QColor(Qt::red));
}

void ToolkitTest::shapeReportsTheReleaseOfAnyButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("the left button") << Qt::LeftButton;
    QTest::newRow("the right button") << Qt::RightButton;
    QTest::newRow("the middle button") << Qt::MiddleButton;
}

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
    wrapped.resize(100, 10);
    wrapped.setWordWrap(true);
    wrapped.setText(QStringLiteral("слово слово слово слово слово слово слово"));
    QCOMPARE(wrapped.width(), 100);
    QVERIFY(wrapped.height() > 2 * QFontMetrics(wrapped.font()).height() - 1);
    QVERIFY(fixed.isTransparent());
    fixed.setBackground(Qt::gray);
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
    auto fitted = [&] {
        return fits->size() == fits->sizeHint() && wrapped->width() == 100 &&
               wrapped->height() == wrapped->heightForWidth(100);
    };
    form.layOutText();
    QVERIFY(fitted());
    fits->setText(QStringLiteral("Неправильных: и ещё"));
    wrapped->setText(QStringLiteral("слово"));
    form.show();
    QVERIFY(fitted());
    form.hide();
    fits->setFont(ui::font(ui::Verdana, 20));
    form.show();
    QVERIFY(fitted());
    fits->setText(QStringLiteral("Н"));
    QVERIFY(fitted());
}

void ToolkitTest::pixelArtDecodesAsQtDoes_data() {
    QTest::addColumn<const char* const*>("xpm");
    QTest::addColumn<bool>("readable");
    using Xpm = const char* const*;
    QTest::newRow("the program icon") << Xpm(program_icon_xpm) << true;
    QTest::newRow("the left hand") << Xpm(hand_left) << true;
    QTest::newRow("the right hand") << Xpm(hand_right) << true;
    QTest::newRow("a pixel of no colour given") << Xpm(broken_xpm) << false;
    QTest::newRow("two characters a pixel") << Xpm(two_per_pixel_xpm) << false;
}

void ToolkitTest::pixelArtDecodesAsQtDoes() {
    QFETCH(const char* const*, xpm);
    QFETCH(bool, readable);
    const QImage ours = ui::pixelArt(xpm);
    QCOMPARE(ours.isNull(), !readable);
    if (readable)
        QCOMPARE(ours, QImage(xpm).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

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
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(80, 10));
    QCOMPARE(clicks.count(), 1);
}

void ToolkitTest::menuClickLeavesTheMarkWhereTheProgramPutIt() {
    QObject owner;
    ui::MenuItem item(QStringLiteral("item"), QStringLiteral("Item"), &owner);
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
    ui::MenuItem a(QStringLiteral("a"), QStringLiteral("A"), &owner);
    ui::MenuItem b(QStringLiteral("b"), QStringLiteral("B"), &owner);
    ui::MenuItem c(QStringLiteral("c"), QStringLiteral("C"), &owner);
    for (ui::MenuItem* item : {&a, &b, &c})
        item->setRadioItem(group);
    b.setCheckMark(true);
    c.trigger();
    QVERIFY(!a.isChecked());
    QVERIFY(b.isChecked());
    QVERIFY(!c.isChecked());
    b.trigger();
    QVERIFY(b.isChecked());
    c.setCheckMark(true);
    b.setCheckMark(false);
    QVERIFY(!a.isChecked());
    QVERIFY(!b.isChecked());
    QVERIFY(c.isChecked());
}

void ToolkitTest::buttonReportsOnlyFocusMovedToIt_data() {
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("entered");
    QTest::newRow("Tab moves the focus to it") << Qt::TabFocusReason << true;
    QTest::newRow("Shift+Tab moves the focus to it") << Qt::BacktabFocusReason << true;
    QTest::newRow("a click moves the focus to it") << Qt::MouseFocusReason << true;
    QTest::newRow("the program moves the focus to it") << Qt::OtherFocusReason << true;
    QTest::newRow("its window is activated again") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("a menu closes") << Qt::PopupFocusReason << false;
}

void ToolkitTest::buttonReportsOnlyFocusMovedToIt() {
    QFETCH(Qt::FocusReason, reason);
    ui::Button button(nullptr, QStringLiteral("b"), QRect(0, 0, 40, 17), QStringLiteral("+"));
    QSignalSpy entered(&button, &ui::Button::entered);
    QFocusEvent focusIn(QEvent::FocusIn, reason);
    QApplication::sendEvent(&button, &focusIn);
    QTEST(entered.count() == 1, "entered");
}

void ToolkitTest::formIsPlacedByItsOuterSize() {
    ui::Form form(QStringLiteral("Form"));
    form.setOuterGeometry(QRect(194, 107, 483, 320));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry(), QRect(194, 107, 483, 320));
    const QMargins m = form.frameMargins();
    QCOMPARE(form.size(), QSize(483 - m.left() - m.right(), 320 - m.top() - m.bottom()));
    QCOMPARE(form.palette().color(QPalette::Window), ui::Cream);
}

void ToolkitTest::fixedClientFormKeepsItsClientSize() {
    ui::Form form(QStringLiteral("Form"));
    form.setDialogBorder();
    form.setFixedClientGeometry(QPoint(194, 432), QSize(473, 103));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(194, 432));
    QCOMPARE(form.size(), QSize(473, 103));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void ToolkitTest::showingInFrontRestoresAMinimisedWindow() {
    ui::Form form(QStringLiteral("Form"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMinimized);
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

QTEST_MAIN(ToolkitTest)
#include "ToolkitTest.moc"
