#include "Fonts.h"
#include "PlayedTest.h"
#include "ProgramTest.h"
#include "Unit3.h"
#include "Unit4.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
#include "ProgramIcon.xpm"

const QString Ours; // a text left to us, checked by what it must say rather than word for word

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
    void open() {
        form1->N5->trigger();
        QVERIFY(QTest::qWaitForWindowActive(form3));
    }
    QList<QWidget*> elements() const {
        QList<QWidget*> all;
        for (QWidget* w : form3->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            all << w;
        return all;
    }
};

void AboutWindowTest::windowStartsHiddenAsDesigned() {
    QVERIFY(!form3->isVisible());
    QCOMPARE(form3->objectName(), QStringLiteral("Form3"));
    QCOMPARE(form3->windowTitle(), QStringLiteral("Lumivex 0.3 - О программе"));
    QCOMPARE(form3->palette().color(QPalette::Window), QColor(255, 251, 240));
    QCOMPARE(form3->font().family(), ui::font(ui::MsSansSerif, 11).family());
    QCOMPARE(form3->font().pixelSize(), 11);
    open();
    QTRY_COMPARE(form3->frameGeometry(), QRect(266, 114, 315, 391));
    QCOMPARE(form3->Button1->parentWidget(), form3->client());
    QCOMPARE(form3->Button1->geometry(), QRect(104, 336, 81, 17));
    QCOMPARE(form3->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(form3->Button1->font().family(), ui::font(ui::MsSansSerif, 11).family());
    QCOMPARE(form3->Button1->font().pixelSize(), 11);
}

void AboutWindowTest::labelsFollowTheLayoutTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // width or height -1: the label fits its text that way
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("wrapped");
    auto row = [](const char* name, QRect g, const QString& text, bool bold, bool italic,
                  bool wrapped) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << text << bold << italic << wrapped;
    };
    row("Label1", {16, 16, -1, -1}, QStringLiteral("Lumivex 0.3"), true, false, false);
    row("Label2", {16, 133, 268, -1}, Ours, false, false, true);
    row("Label5", {16, 48, -1, -1}, Ours, false, false, false);
    row("Label6", {16, 32, -1, -1}, Ours, false, true, false);
    row("Label7", {16, 208, 273, -1},
        QStringLiteral("Необходимо с помощью интуиции определить цвет закрытой карты (белый или "
                       "чёрный), и после этого выбрать один из двух вариантов. После этого карта "
                       "на какое-то время открывается, и вы смотрите - правильно определили или "
                       "нет :)"),
        false, false, true);
    row("Label10", {16, 192, -1, -1}, QStringLiteral("Краткое описание метода:"), true, false,
        false);
    row("Label3", {16, 296, 281, 29},
        QStringLiteral("Help к программе не нужен, т.к. интерфейс интуитивно понятен :)))))"), true,
        true, true);
    row("Label4", {16, 72, 289, 41}, Ours, false, false, true);
    row("Label8", {16, 120, -1, -1}, QStringLiteral("Краткое описание:"), true, false, false);
}

void AboutWindowTest::labelsFollowTheLayoutTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    open();
    auto* label = form3->findChild<ui::Label*>(name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), form3->client());
    QCOMPARE(label->pos(), geometry.topLeft());
    QCOMPARE(label->fitsText(), geometry.height() < 0);
    if (geometry.width() < 0) {
        QCOMPARE(label->size(), label->sizeHint());
    } else if (geometry.height() < 0) {
        // Keeps its width and takes the height its text needs there, no more and no less.
        QCOMPARE(label->width(), geometry.width());
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
        QVERIFY(needed.height() > QFontMetrics(label->font()).height());
        QCOMPARE(label->height(), needed.height());
    } else {
        QCOMPARE(label->size(), geometry.size());
    }
    if (text != Ours)
        QCOMPARE(label->text(), text);
    QVERIFY(!label->text().isEmpty());
    QCOMPARE(label->font().family(), ui::font(ui::Verdana, 11).family());
    QCOMPARE(label->font().pixelSize(), 11);
    QTEST(label->font().bold(), "bold");
    QTEST(label->font().italic(), "italic");
    QTEST(label->wordWrap(), "wrapped");
    QCOMPARE(label->colour(), QColor(Qt::black));
    QVERIFY(label->isTransparent());
    QVERIFY(label->isVisible());
}

void AboutWindowTest::nothingOverlapsOrLeavesTheWindow() {
    open();
    const QList<QWidget*> all = elements();
    QCOMPARE(all.size(), 10);
    for (QWidget* w : all) {
        QVERIFY2(form3->client()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        if (auto* label = qobject_cast<ui::Label*>(w); label && label->wordWrap()) {
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(label->objectName() + QStringLiteral(" cuts its text off")));
        }
        for (QWidget* other : all) {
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
    QVERIFY(purpose.contains(QStringLiteral("интуици")));
    QVERIFY(form3->Label5->text().contains(QStringLiteral("Lumivex")));
    QVERIFY(form3->Label6->text().startsWith(QLatin1Char('[')));
    QVERIFY(form3->Label6->text().endsWith(QLatin1Char(']')));

    // The licence named is the one the sources are under.
    QFile file(QStringLiteral(LUMIVEX_LICENSE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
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
    QCOMPARE(form1->State().CardCount, 1);
    QVERIFY(form1->isVisible());
    QVERIFY(form3->isVisible());
}

void AboutWindowTest::aSecondClickOnlyBringsItForward() {
    open();
    form3->move(300, 200);
    QTRY_COMPARE(form3->frameGeometry().topLeft(), QPoint(300, 200));
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QVERIFY(!form3->isActiveWindow());
    form1->N5->trigger();
    QTRY_VERIFY(form3->isActiveWindow());
    QCOMPARE(form3->frameGeometry().topLeft(), QPoint(300, 200));
    int shown = 0;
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
    QPointer<TForm3> window = form3;
    open();
    byOk ? QTest::mouseClick(form3->Button1, Qt::LeftButton) : (void)form3->close();
    QVERIFY(!form3->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(window); // hidden, not destroyed
    QVERIFY(form1->isVisible());
    open();
    QVERIFY(form3->isVisible());
}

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
    const QImage art = QImage(program_icon_xpm).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(art.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x)
            colours.insert(art.pixel(x, y));
    }
    QVERIFY(colours.size() <= 16);

    const QMap<QString, QWidget*> windows{{QStringLiteral("Form1"), form1},
                                          {QStringLiteral("Form3"), form3},
                                          {QStringLiteral("Form4"), form4},
                                          {QStringLiteral("Form6"), form6}};
    QWidget* w = windows.value(window);
    QVERIFY(w);
    const QPixmap pixmap = w->windowIcon().pixmap(QSize(32, 32), qreal(scale));
    QCOMPARE(pixmap.size(), QSize(32, 32) * scale);
    QCOMPARE(pixmap.devicePixelRatio(), qreal(scale));
    // Each pixel of the art becomes a sharp block of scale × scale.
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != art.pixel(x / scale, y / scale))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
