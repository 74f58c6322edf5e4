// tags, length: what the import learns from one file, without importing it.

#include "cli/Commands.h"
#include "platform/MediaLength.h"

int RunTags(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("tags", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    throw Exception("not built yet");
}

int RunLength(std::span<const std::string> Words) {
    const auto arguments = ParseCommand("length", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    TMpg123MediaLength media;
    PrintOut(std::to_string(MeasureLength(media, arguments->Operands.front())) + "\n");
    return ecSuccess;
}
