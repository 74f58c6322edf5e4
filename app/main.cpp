// The desktop program: the four windows over the library database beside the
// program, and the message loop until the main window closes.

#include "ui/Application.h"
#include "ui/Forms.h"

int main(int argc, char** argv) {
    TOrvantaApplication application(argc, argv);
    const auto forms = StartProgram();
    return TOrvantaApplication::exec();
}
