#pragma once

#include "trials/Practice.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Shape.h"

/// The results window that ends every test: the score, its intuition level and a bar for it.
/// It is shown and hidden, never destroyed.
class TForm2 : public ui::Form {
    Q_OBJECT
public:
    /// `practice` is the run whose tests end here; `mainWindow` comes back for the next one.
    TForm2(trials::Practice& practice, ui::Form& mainWindow, QWidget* parent = nullptr);

    // Controls, in painting order.
    ui::Label* Label12;
    ui::Label* Label1;
    ui::Shape* Shape1;
    ui::Shape* Shape2;
    ui::Shape* Shape3;
    ui::Shape* Shape4;
    ui::Shape* Shape5;
    ui::Shape* Shape6;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label5;
    ui::Label* Label6;
    ui::Label* Label7;
    ui::Label* Label8;
    ui::Label* Label9;
    ui::Label* Label10;
    ui::Label* Label11;
    ui::Label* Label13;
    ui::Label* Label14;
    ui::Label* Label15;
    ui::Label* Label16;
    ui::Label* Label17;
    ui::Button* Button1;

public slots:
    /// Assesses the finished test; outside the test modes the window keeps what it shows.
    void FormShow();
    /// "Начать заново": back to the main window for another test of the same length.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    /// What assistive technology calls the controls; the bar is named anew with each score.
    void NameControls();

    trials::Practice& practice_;
    ui::Form& mainWindow_;
};
