#pragma once

#include "trials/Practice.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/Shape.h"
#include "ui/Timer.h"

#include <QMenu>
#include <QTimer>
#include <cstddef>
#include <utility>
#include <vector>

class TForm3;
class TForm4;
class TForm6;

/// The main window: the card, the two targets, the counters, the practice clock and the buttons.
/// It passes every input to the practice run, which shows itself here through
/// shell::MainWindowLink.
class TForm1 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// The covered card's fill, which the mode caption shares.
    static inline const QColor Silver{192, 192, 192};

    /// The practice run this window passes its input to, attached before `FormCreate`.
    void AttachPractice(trials::Practice& practice) { practice_ = &practice; }
    /// The About window, which "О программе" opens.
    void AttachAbout(TForm3& form) { about_ = &form; }
    /// The keys window, which "Клавиши" opens and whose keys choose a side when typed here.
    void AttachKeys(TForm4& form) { keys_ = &form; }
    /// The quotations window that "Показывать цитаты" and "Цитаты" switch.
    void AttachQuotes(TForm6& form) { quotes_ = &form; }
    /// The item of "Настройки" that selects `mode`; none for a value that names no mode.
    ui::MenuItem* ModeItem(trials::Mode mode) const;
    /// The mode items N8, N9 and N91, each with the mode it selects.
    const std::vector<std::pair<trials::Mode, ui::MenuItem*>>& ModeItems() const {
        return modeItems_;
    }

    /// Moves the red frame so that its left edge is at `left`.
    void MoveSelectionFrame(int left);
    void FocusWhiteButton();
    // What assistive technology calls the card and the frame, named anew as they change.
    void NameCard();
    void NameFrame();

    // Controls, in painting order.
    ui::Label* Label16;
    ui::Shape* Shape4;
    ui::Shape* Shape1;
    ui::Shape* Shape2;
    ui::Shape* Shape3;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label5;
    ui::Label* Label4;
    ui::Label* Label6;
    ui::Label* Label8;
    ui::Label* Label7;
    ui::Label* Label9;
    ui::Label* Label11;
    ui::Label* Label12;
    ui::Label* Label13;
    ui::Label* Label14;
    ui::Label* Label15;
    ui::Button* Button1;
    ui::Button* Button2;
    ui::Button* Button3;
    ui::Button* Button4;
    ui::Button* Button5;
    ui::Button* Button6;
    ui::Button* Button7;
    ui::Button* Button8;
    ui::Timer* Timer1;
    ui::Timer* Timer2;

    // MainMenu1
    QMenu* N1;
    ui::MenuItem* N2;
    QAction* N3;
    ui::MenuItem* N4;
    QMenu* N7;
    ui::MenuItem* N8;
    ui::MenuItem* N9;
    ui::MenuItem* N91;
    QAction* N6;
    ui::MenuItem* N10;
    ui::MenuItem* N11;
    ui::MenuItem* N5;

signals:
    /// The last card of a test has been covered and the main window is hidden.
    void testEnded();
    /// The window was closed, through its title bar or "Выход": the program ends.
    void closed();

public slots:
    void FormCreate();
    void Shape2MouseUp();
    void Shape3MouseUp();
    void Button1Click();
    void Button2Click();
    void Button1Enter();
    void Button2Enter();
    void Button3Click();
    void Button4Click();
    void Button6Click();
    void Button7Click();
    void Timer1Timer();
    void Timer2Timer();
    void N2Click();
    void N4Click();
    void N8Click();
    void N9Click();
    void N91Click();
    void N11Click();
    void N10Click();
    void Button5Click();
    void Label16Click();
    void N5Click();
    void FormKeyPress(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Whether a choice of the mouse, a button or a key counts now.
    bool TakesChoices() const;
    void Choose(bool white);
    void CreateControls();
    void CreateMenu();
    void BindEvents();
    static void ToggleGroup(ui::Button* button, std::initializer_list<QWidget*> group);
    // What assistive technology calls the controls (AccessibleNames.cpp); the two toggles are
    // named anew as they change.
    void NameControls();
    void NameToggles();
    void RedrawSelectionFrame();

    // The practice run and the other windows, once start-up has created them.
    trials::Practice* practice_ = nullptr;
    TForm3* about_ = nullptr;
    TForm4* keys_ = nullptr;
    TForm6* quotes_ = nullptr;
    std::vector<std::pair<trials::Mode, ui::MenuItem*>> modeItems_;
    // Draws the selection frame again some time after it moves; how many times it has so far.
    QTimer* frameRedraw_ = nullptr;
    std::size_t frameRedraws_ = 0;
};
