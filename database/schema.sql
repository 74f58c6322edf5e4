-- The library database, Database.db. Column order is fixed: every reader
-- addresses the columns by position.
CREATE TABLE Genre (id INTEGER PRIMARY KEY, Name TEXT);
CREATE TABLE Artist (id INTEGER PRIMARY KEY, Name TEXT);
CREATE TABLE Album (id INTEGER PRIMARY KEY, Name TEXT);
CREATE TABLE Songs (
  id INTEGER PRIMARY KEY,
  Album INTEGER,
  Artist INTEGER,
  Genre INTEGER,
  Track INTEGER,
  Length INTEGER,
  Name TEXT,
  FileName TEXT,
  Directory TEXT
);
-- The lookups by name and the export's cross-reference counts would otherwise
-- scan whole tables once per name.
CREATE INDEX GenreName ON Genre (Name);
CREATE INDEX ArtistName ON Artist (Name);
CREATE INDEX AlbumName ON Album (Name);
CREATE INDEX SongsGenre ON Songs (Genre);
CREATE INDEX SongsArtist ON Songs (Artist);
CREATE INDEX SongsAlbum ON Songs (Album);
-- Whether a file is in the library already: one lookup per song of an import.
CREATE INDEX SongsFile ON Songs (Directory, FileName);
-- The songs in title order, as every list and the device files read them,
-- without sorting the whole library in memory.
CREATE INDEX SongsName ON Songs (Name);
