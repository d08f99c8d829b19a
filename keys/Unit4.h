#pragma once

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"

/// The keys window: shows the two answer keys and lets the user change them. The keys are the
/// captions of Label4 (white) and Label5 (black).
class TForm4 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    /// The key that chooses white; the prompt while white waits for a new key.
    QString WhiteKey() const { return Label4->text(); }
    /// The key that chooses black; the prompt while black waits for a new key.
    QString BlackKey() const { return Label5->text(); }

    // Controls, in painting order.
    ui::Label* Label2;
    QLabel* Image1;
    ui::Label* Label1;
    QLabel* Image2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label5;
    ui::Button* Button1;
    ui::Button* Button2;
    ui::Button* Button3;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button2KeyPress(const QString& key);
    void Button3KeyPress(const QString& key);
    void FormDeactivate();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    /// What assistive technology calls the controls: the keys along with their sides.
    void NameControls();
    /// Gives a side still waiting for its key its default key back.
    void PutBackDefaults();
};
