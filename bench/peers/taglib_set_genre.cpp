// The peer of `orvanta-cli set-tags --genre` in bench_set_tags: TagLib sets
// the genre of each MP3 file's ID3v2 tag, as a tagger built on it does, and
// writes the tag back, into its padding where the new one fits there. No
// audio properties are read and no other tag is touched.
//
//   peer_taglib_set_genre GENRE FILE...

#include <cstdio>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tstring.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GENRE FILE...\n", argv[0]);
        return 2;
    }
    const TagLib::String genre(argv[1], TagLib::String::Latin1);
    for (int i = 2; i < argc; ++i) {
        TagLib::MPEG::File file(argv[i], false);
        if (!file.isValid()) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        file.ID3v2Tag(true)->setGenre(genre);
        if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                       TagLib::File::DoNotDuplicate)) {
            std::fprintf(stderr, "cannot save %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
