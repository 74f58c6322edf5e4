#pragma once
// Everything the engine holds of a tag, as one text: the header, each frame's
// identifier, flags, additional bytes and data, and the texts. Two snapshots
// are equal exactly when a tag read back the same. Header-only, so that the
// fuzz target can use it without the test framework.

#include <string>

#include "tags/ID3Engine.h"

namespace orvanta {

inline std::string TagSnapshot(const TID3Engine& engine) {
    const TID3Header& h = engine.Header();
    std::string s = "v" + std::to_string(h.VersionNumber()) + "." + std::to_string(h.VersionRevision()) + " f" +
                    std::to_string(h.FlagsByte()) + " x" + std::to_string(h.ExtendedHeader().FlagsByte()) + " c" +
                    std::to_string(h.ExtendedHeader().CRCData()) + " r" +
                    std::to_string(h.ExtendedHeader().TagRestrictions().ToByte()) + " s" + std::to_string(h.Size()) +
                    " p" + std::to_string(engine.Padding()) + "\n";
    for (int i = 0; i < engine.Frames().Count(); ++i) {
        const TID3Frames_Item& f = engine.Frames().Items(i);
        s += f.Name() + " " + std::to_string(f.StatusFlags()) + " " + std::to_string(f.FormatFlags()) + " " +
             std::to_string(f.GroupID()) + " " + std::to_string(f.EncryptionID()) + " " +
             std::string(f.Data().Bytes().begin(), f.Data().Bytes().end()) + "\n";
    }
    return s + engine.Title() + "|" + engine.Artist() + "|" + engine.Album() + "|" + engine.Genre() + "|" +
           engine.Track() + "|" + engine.Comment();
}

}  // namespace orvanta
