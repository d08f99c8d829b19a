#pragma once

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"

/// The About window: the program's name and edition, what it is for and how the method works.
/// It is shown and hidden, never destroyed.
class TForm3 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // Controls, in the order of the design.
    ui::Label* Label1;
    ui::Button* Button1;
    ui::Label* Label2;
    ui::Label* Label5;
    ui::Label* Label6;
    ui::Label* Label7;
    ui::Label* Label10;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label8;

public slots:
    void Button1Click();
    void Label6Click();

private:
    void CreateControls();
    /// What assistive technology says of the controls beyond their texts.
    void NameControls();
};
