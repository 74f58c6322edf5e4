/*
 * Opens the codec libraries at run time and fills tables of function pointers from them. Ffmpeg()
 * and Lame() each build their table in a function-local static, which the language makes happen
 * once even when several threads arrive together; a throw on the way leaves the static unbuilt, so
 * the next call tries again. The function lists in the header drive both the tables' fields and
 * the lookups here.
 */
#include "convert/CodecLibraries.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "convert/ConvertError.h"

namespace orvanta {

namespace {

// Two steps are needed, for # would turn the version macro's name into text. Passed through
// ORVANTA_SONAME it is expanded first: a major version of 59 makes "libavutil.so.59".
#define ORVANTA_TEXT(Value) #Value
#define ORVANTA_SONAME(Library, Major) "lib" Library ".so." ORVANTA_TEXT(Major)

// The libraries by the names their packages give them, of the versions the
// program was built with.
constexpr const char* kFfmpegLibraries[] = {
    ORVANTA_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    ORVANTA_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    ORVANTA_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    ORVANTA_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};
constexpr const char* kLameLibraries[] = {"libmp3lame.so.0"};

// The libraries stay open for the program's life: their functions are kept.
class TLibraries {
public:
    template <std::size_t Count>
    explicit TLibraries(const char* const (&Names)[Count]) {
        for (const char* name : Names) {
            // RTLD_NOW makes an unresolved symbol fail here, where it becomes an error message,
            // rather than at some later call in the middle of a song.
            void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) Fail(::dlerror());
            FHandles.push_back(handle);
        }
    }

    template <typename Function>
    void Find(Function& Pointer, const char* Name) const {
        // The first library that has the name wins. Pointer is left as it was when none has it,
        // and Fail throws.
        for (void* handle : FHandles)
            if (void* found = ::dlsym(handle, Name)) {
                Pointer = reinterpret_cast<Function>(found);
                return;
            }
        Fail(std::string(Name) + " is missing from its library");
    }

private:
    [[noreturn]] static void Fail(const std::string& Why) {
        throw EConvertError("The song cannot be converted: " + Why);
    }

    std::vector<void*> FHandles;
};

#define ORVANTA_FIND(Name) libraries.Find(functions.Name, #Name);

TFfmpegFunctions OpenFfmpeg() {
    const TLibraries libraries(kFfmpegLibraries);
    TFfmpegFunctions functions;
    ORVANTA_FFMPEG_FUNCTIONS(ORVANTA_FIND)
    return functions;
}

TLameFunctions OpenLame() {
    const TLibraries libraries(kLameLibraries);
    TLameFunctions functions;
    ORVANTA_LAME_FUNCTIONS(ORVANTA_FIND)
    return functions;
}

#undef ORVANTA_FIND

}  // namespace

const TFfmpegFunctions& Ffmpeg() {
    static const TFfmpegFunctions functions = OpenFfmpeg();
    return functions;
}

const TLameFunctions& Lame() {
    static const TLameFunctions functions = OpenLame();
    return functions;
}

}  // namespace orvanta
