#include "import/ActiveSong.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/SystemText.h"
#include "import/ImportError.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

void Deactivate(TID3Engine& Engine) noexcept {
    try {
        Engine.SetActive(false);
    } catch (...) {
        // Closing writes nothing; an error here must not hide the first one.
    }
}

}  // namespace

TActiveSong::TActiveSong(TID3Engine& Engine, const std::string& Path) : FEngine(Engine) {
    FEngine.SetFileName(Path);
    try {
        FEngine.SetActive(true);
    } catch (...) {
        Deactivate(FEngine);
        throw;
    }
    if (FEngine.Active()) return;
    // Why the engine did not open the file, as the system says it.
    struct stat status {};
    const int error = ::stat(Path.c_str(), &status) != 0 ? errno : ENOENT;
    throw EImportError(FileErrorText("Cannot read the tag of %s", Path, error));
}

TActiveSong::~TActiveSong() { Deactivate(FEngine); }

}  // namespace orvanta
