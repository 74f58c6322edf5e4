// The desktop program: the six windows over the program's library, and the
// message loop until the main window closes.

#include <optional>

#include "database/LibraryPath.h"
#include "database/sqlite3dll.h"
#include "ui/Application.h"
#include "ui/Forms.h"

int main(int argc, char** argv) {
    orvanta::TOrvantaApplication application(argc, argv);
    if (const std::optional<int> wait = orvanta::ProgramBusyTimeout()) orvanta::TSqliteDatabase::SetBusyTimeout(*wait);
    // The one place that decides which library the windows work on.
    const auto forms = orvanta::StartProgram(orvanta::ProgramLibrary());
    return orvanta::TOrvantaApplication::exec();
}
