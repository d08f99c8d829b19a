#pragma once

#include <memory>

class TForm1;
class TForm4;

namespace shell {

/// Every window of the program, created at start-up in a fixed order and kept until it ends.
class Program {
public:
    Program();
    ~Program();

    TForm1& Form1() const { return *form1_; }
    TForm4& Form4() const { return *form4_; }

    /// Shows the main window; the others appear as the user asks for them.
    void Show();

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm4> form4_;
};

/// Name, style and fonts of the running application; call once a QApplication exists.
void ConfigureApplication();

/// Sets up the application, runs it and returns its exit code.
int Run(int argc, char** argv);

} // namespace shell
