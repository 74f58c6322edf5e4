/*
 * Makes the MP3 files of the import tests: the texts that are not empty become ID3 frames, the
 * frames become one tag, and WriteMp3 writes that tag ahead of the recipe's audio.
 */
#include "import/ImportFixture.h"

#include <utility>

#include "support/Id3Fixtures.h"

namespace orvanta {

void WriteSong(const std::filesystem::path& Path, const SongTags& Tags, Mp3Recipe Recipe) {
    std::vector<std::string> frames;
    const std::pair<const char*, const std::string*> texts[] = {{"TALB", &Tags.Album},
                                                                {"TPE1", &Tags.Artist},
                                                                {"TCON", &Tags.Genre},
                                                                {"TRCK", &Tags.Track},
                                                                {"TIT2", &Tags.Title}};
    for (const auto& [id, text] : texts)
        if (!text->empty()) frames.push_back(TextFrame(3, id, *text));
    // The tag goes in front of any bytes the recipe already has there, so it starts the file.
    // Recipe is a copy, so the caller's stays unchanged.
    if (!frames.empty()) Recipe.Before = Id3v2Tag(3, frames, 64) + Recipe.Before;
    WriteMp3(Path, Recipe);
}

Mp3Recipe Frames48k(int Frames) {
    Mp3Recipe recipe;
    recipe.SampleRate = 48000;
    recipe.Frames = Frames;
    return recipe;
}

ImportTest::ImportTest() = default;

}  // namespace orvanta
