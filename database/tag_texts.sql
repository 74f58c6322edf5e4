-- The tags' own texts beside the library's 8-bit ones: for a song whose
-- title, artist, album or genre holds more than Latin-1 (another script, a
-- typographic mark), the tag's text as it is, in UTF-8; the window shows it,
-- the player gets the row's Latin-1 text. A column is NULL where the tag's
-- text is the row's, and a song whose texts are all Latin-1 has no row. Kept
-- apart from the four tables, which any SQLite tool reads as they always were;
-- a library made before gets it with its first such text.
CREATE TABLE IF NOT EXISTS SongTagTexts (
  Song INTEGER PRIMARY KEY,
  Title TEXT,
  Artist TEXT,
  Album TEXT,
  Genre TEXT
);
-- A song's own texts go with its row, whichever program removes it.
CREATE TRIGGER IF NOT EXISTS SongTagTextsGo AFTER DELETE ON Songs BEGIN
  DELETE FROM SongTagTexts WHERE Song = old.id;
END;
