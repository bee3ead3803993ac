// Tile maps: an MBTiles file, an SQLite database of Web Mercator tiles
// (table or view "tiles": zoom_level, tile_column, tile_row, tile_data; the
// rows numbered from the south, as TMS numbers them), made into the picture
// of the bounds asked for.
//
// The zoom level is the one whose pixels come closest to the screen's
// without being coarser, among the levels that have a tile inside the
// bounds (the finest of them when all are coarser). The tiles covering the
// bounds are decoded one row of tiles at a time into a strip (PNG, JPEG or
// WebP), cropped to the bounds, and the strip's rows stream into the row
// queue as a decoder's do, so memory holds one row of tiles, never the
// mosaic. A missing tile, and the transparent parts of a tile, hold no data:
// colour 0 on the screen.
//
// Every part of the file is taken as hostile. It is opened read-only and as
// immutable (nothing is written beside it: no journal, no -wal or -shm
// file); a value longer than any tile is refused by SQLite itself; SQLite
// gets at most 16 MB of memory and so many steps of its virtual machine (a
// view that never ends is stopped); a tile's declared size is checked before
// it is decoded, and the tiles and the strip are bounded before any is read.
#pragma once

#include <string>

#include "support/files/progress.h"
#include "support/georeference/georeference.h"
#include "trakpic/row_queue.h"

// At most so many tiles, and a strip of at most so many pixels (a row of
// tiles: the picture's width times the tiles' height).
constexpr long kMostTiles = 10000;
constexpr long long kLargestTileStripPixels = 6LL * 1024 * 1024;
// The longest tile SQLite hands over.
constexpr int kLargestTileBytes = 8 * 1024 * 1024;

struct TileMap;

// What the chosen level gives for the bounds.
struct TilePlacement {
  int zoom = 0;
  int tileSide = 0;
  int width = 0;  // the picture, cropped to the bounds
  int height = 0;
  long tiles = 0;  // covering it
};

// Opens the file and chooses the level for bounds (in Web Mercator). False
// with a one-line reason (cannot read it, not an MBTiles file, no tile inside
// the bounds, a damaged tile, too many tiles); *map then stays null.
bool OpenTileMap(const std::string& path, const GeoBounds& bounds, TileMap** map, TilePlacement* placement,
                 std::string* whyNot);
void CloseTileMap(TileMap* map);

// Composes the picture into the queue, as ReadPicture does. progress may be
// null.
bool ReadTileRows(TileMap* map, RowQueue* queue, Progress* progress, std::string* whyNot);

// After ReadTileRows: how many of the tiles were missing.
long MissingTiles(const TileMap* map);
