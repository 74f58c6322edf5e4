#pragma once
// The MP3 quality of converted songs, as the library keeps it between
// exports (its settings table): the same for the window and the terminal.

#include "convert/Mp3Quality.h"
#include "database/PlayerChoice.h"

namespace orvanta {

class TSqliteDatabase;

// The quality the library keeps; V2 when it keeps none, or none that reads.
TMp3Quality KeptMp3Quality(TSqliteDatabase& Database);
// Keeps Quality for the exports to come.
void KeepMp3Quality(TSqliteDatabase& Database, const TMp3Quality& Quality);

// What the player's totals count for a song converted at Quality: its copy
// at the quality's nominal bitrate, as the plan's "about" figure does.
TCopySizeRule ConvertedCopySizes(const TMp3Quality& Quality);

}  // namespace orvanta
