#include "Fonts.h"
#include "StartedProgram.h"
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

class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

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
        main->N5->trigger();
        QVERIFY(QTest::qWaitForWindowActive(about));
    }
    QList<QWidget*> elements() const {
        QList<QWidget*> all;
        for (QWidget* w : about->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            all << w;
        return all;
    }

    std::unique_ptr<StartedProgram> program;
    TForm1* main = nullptr;
    TForm3* about = nullptr;
};

void AboutWindowTest::initTestCase() {
    shell::ConfigureApplication();
}

void AboutWindowTest::init() {
    program = StartProgram(7);
    main = &program->Form1();
    about = &program->Form3();
    QVERIFY(QTest::qWaitForWindowActive(main));
}

void AboutWindowTest::cleanup() {
    program.reset();
}

void AboutWindowTest::windowStartsHiddenAsDesigned() {
    QVERIFY(!about->isVisible());
    QCOMPARE(about->objectName(), QStringLiteral("Form3"));
    QCOMPARE(about->windowTitle(), QStringLiteral("Lumivex 0.3 - О программе"));
    QCOMPARE(about->palette().color(QPalette::Window), QColor(255, 251, 240));
    QCOMPARE(about->font().family(), ui::font(ui::MsSansSerif, 11).family());
    QCOMPARE(about->font().pixelSize(), 11);
    open();
    QTRY_COMPARE(about->frameGeometry(), QRect(266, 114, 315, 391));
    QCOMPARE(about->Button1->parentWidget(), about->client());
    QCOMPARE(about->Button1->geometry(), QRect(104, 336, 81, 17));
    QCOMPARE(about->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(about->Button1->font().family(), ui::font(ui::MsSansSerif, 11).family());
    QCOMPARE(about->Button1->font().pixelSize(), 11);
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
    auto* label = about->findChild<ui::Label*>(name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), about->client());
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
        QVERIFY2(about->client()->rect().contains(w->geometry()), qPrintable(w->objectName()));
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
    const QString purpose = about->Label2->text();
    QVERIFY(isOneSentence(purpose));
    QVERIFY(purpose.contains(QStringLiteral("Lumivex")));
    QVERIFY(purpose.contains(QStringLiteral("интуици")));
    QVERIFY(about->Label5->text().contains(QStringLiteral("Lumivex")));
    QVERIFY(about->Label6->text().startsWith(QLatin1Char('[')));
    QVERIFY(about->Label6->text().endsWith(QLatin1Char(']')));

    // The licence named is the one the sources are under.
    QFile file(QStringLiteral(LUMIVEX_LICENSE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString first = QString::fromUtf8(file.readLine()).trimmed();
    QVERIFY(first.endsWith(QStringLiteral(" License")));
    const QString licence = first.chopped(int(QStringLiteral(" License").size()));
    const QString freedom = about->Label4->text();
    QVERIFY(isOneSentence(freedom));
    QVERIFY(freedom.contains(QStringLiteral("свободн")));
    QVERIFY2(freedom.contains(licence), qPrintable(licence));
}

void AboutWindowTest::menuItemShowsTheWindowModeless() {
    QVERIFY(!about->isVisible());
    open();
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    // The main window goes on taking choices while the About window is open.
    QTest::mouseClick(main->Shape2, Qt::LeftButton);
    main->Timer1->fire();
    QCOMPARE(main->State().CardCount, 1);
    QVERIFY(main->isVisible());
    QVERIFY(about->isVisible());
}

void AboutWindowTest::aSecondClickOnlyBringsItForward() {
    open();
    about->move(300, 200);
    QTRY_COMPARE(about->frameGeometry().topLeft(), QPoint(300, 200));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QVERIFY(!about->isActiveWindow());
    main->N5->trigger();
    QTRY_VERIFY(about->isActiveWindow());
    QCOMPARE(about->frameGeometry().topLeft(), QPoint(300, 200));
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
    QPointer<TForm3> window = about;
    open();
    byOk ? QTest::mouseClick(about->Button1, Qt::LeftButton) : (void)about->close();
    QVERIFY(!about->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(window); // hidden, not destroyed
    QVERIFY(main->isVisible());
    open();
    QVERIFY(about->isVisible());
}

void AboutWindowTest::editionLineIsReplacedForGood() {
    open();
    ui::Label* line = about->Label6;
    const QString edition = line->text();
    QTest::mouseClick(line, Qt::LeftButton);
    const QString community = line->text();
    QVERIFY(community != edition);
    QVERIFY(community.startsWith(QLatin1Char('[')));
    QVERIFY(community.endsWith(QLatin1Char(']')));
    QVERIFY(line->font().italic());
    QCOMPARE(line->size(), line->sizeHint());
    QVERIFY(about->client()->rect().contains(line->geometry()));
    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(line->text(), community);
    QTest::mouseClick(about->Button1, Qt::LeftButton);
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

    const QMap<QString, QWidget*> windows{{QStringLiteral("Form1"), main},
                                          {QStringLiteral("Form3"), about},
                                          {QStringLiteral("Form4"), &program->Form4()},
                                          {QStringLiteral("Form6"), &program->Form6()}};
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
