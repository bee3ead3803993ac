/*
 * Cuts the picture of given geographic bounds out of an MBTiles file, which is an SQLite database,
 * and hands its rows to the scaling thread through a RowQueue. OpenTileMap finds which zoom levels
 * have tiles inside the bounds, picks one for the screen and works out the pixel rectangle and
 * tile range there. ReadTileRows then goes through that range from north to south, one row of
 * tiles at a time in a strip that is reused, so memory does not grow with the picture's height.
 * The TileMap carries the database, the prepared query and the placement between these calls until
 * CloseTileMap frees them.
 */
#include "trakpic/tile_map.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/screen.h"  // kScreenWidth, kScreenHeight
#include "trakpic/tile_picture.h"

namespace {

constexpr int kDeepestZoom = 30;
// Limits the work, not the memory, as only one strip is held at a time. It also keeps width,
// height and the bytes of a row within an int.
constexpr long long kLargestTilePicturePixels = 400LL * 1000 * 1000;
constexpr sqlite3_int64 kSqliteHeapBytes = 16 * 1024 * 1024;
// SQLite's virtual machine calls back every so many steps; the file gets
// so many callbacks in all (some 500 million steps, seconds of work, where
// a plain tiles table needs a few dozen steps a tile).
constexpr int kStepsPerCallback = 1000;
constexpr long kMostCallbacks = 500 * 1000;

constexpr const char* kTileQuery =
    "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3 LIMIT 1";
// One tile is enough to learn a level's tile side; its column and row are fetched only to name it
// when it is damaged.
constexpr const char* kLevelQuery =
    "SELECT tile_data, tile_column, tile_row FROM tiles WHERE zoom_level = ?1 AND tile_column BETWEEN ?2 AND ?3 "
    "AND tile_row BETWEEN ?4 AND ?5 LIMIT 1";

// Where the bounds lie in the square Web Mercator world, 0..1 from the west
// and from the north.
struct WorldSpan {
  double west, north, east, south;
};

WorldSpan SpanOf(const GeoBounds& bounds) {
  const double pi = 3.14159265358979323846;
  // The Mercator formula turned to count from the north: latitude 0 gives 0.5, and about 85.05
  // degrees north gives 0.
  auto down = [pi](double latitude) { return (1 - std::asinh(std::tan(latitude * pi / 180)) / pi) / 2; };
  return {(bounds.west + 180) / 360, down(bounds.north), (bounds.east + 180) / 360, down(bounds.south)};
}

// The tiles (columns and rows numbered from the north) that a span touches
// at a zoom level.
struct TileRange {
  // Both ends are inclusive.
  long long firstColumn, lastColumn, firstRow, lastRow;
};

// The last tile is the ceiling less one, so an edge lying exactly on a tile border does not take
// in the next tile. At zoom 2 (4 tiles across), west 0.25 and east 0.5 give first 1 and last 2 - 1
// = 1: a single column.
TileRange TouchedTiles(const WorldSpan& span, int zoom) {
  const double tiles = std::ldexp(1.0, zoom);
  const long long last = static_cast<long long>(tiles) - 1;
  auto clamp = [last](double value) { return std::clamp(static_cast<long long>(value), 0LL, last); };
  return {clamp(std::floor(span.west * tiles)), clamp(std::ceil(span.east * tiles) - 1),
          clamp(std::floor(span.north * tiles)), clamp(std::ceil(span.south * tiles) - 1)};
}

// MBTiles numbers rows from the south (TMS).
long long StoredRow(int zoom, long long row) { return (1LL << zoom) - 1 - row; }

// A path as an SQLite URI, every byte that could mean something there
// escaped.
std::string UriOf(const std::string& path) {
  std::string uri = path.front() == '/' ? "file://" : "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) != 0 || std::strchr("/-._~", c) != nullptr) {
      uri += static_cast<char>(c);
    } else {
      // Two hex digits per byte: a question mark, 0x3F, becomes %3F and so cannot begin the URI's
      // parameters.
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  // With immutable, SQLite takes no locks and does not look for changes, so the file must stay as
  // it is while the map is open.
  return uri + "?immutable=1";
}

// The file is opened by SQLite only when it is a regular file that can be
// read: a FIFO would hang it, a folder confuse it.
bool CheckReadable(const std::string& path, std::string* whyNot) {
  // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; fstat then
  // tells what was opened.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *whyNot = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  const bool known = fstat(fd, &status) == 0;
  close(fd);
  if (known && S_ISREG(status.st_mode)) return true;
  *whyNot = "cannot read " + path + ": " + (known && S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
  return false;
}

}  // namespace

struct TileMap {
  std::string path;
  sqlite3* database = nullptr;
  sqlite3_stmt* tile = nullptr;
  // Never set back, so opening the map and reading its rows draw on the same allowance.
  long callbacks = 0;
  TilePlacement placement;
  long long left = 0, top = 0;  // the picture's first pixel column and row at its level
  TileRange tiles{};
  long missing = 0;
};

namespace {

// A result other than 0 makes SQLite stop the running statement with SQLITE_INTERRUPT, which
// QueryFailure puts into words.
int CountSteps(void* context) {
  auto* map = static_cast<TileMap*>(context);
  return ++map->callbacks > kMostCallbacks ? 1 : 0;
}

// Why a statement of the file failed, in one line.
std::string QueryFailure(const TileMap& map, int code) {
  if (code == SQLITE_INTERRUPT)
    return "reading " + map.path + " was stopped: its tiles took more than " +
           std::to_string(kMostCallbacks / 1000 * kStepsPerCallback / 1000) + " million steps to look up";
  if (code == SQLITE_TOOBIG)
    return map.path + " holds a value longer than any tile (more than " +
           std::to_string(kLargestTileBytes / (1024 * 1024)) + " MB)";
  if (code == SQLITE_NOMEM) return map.path + " needs more memory to read than a tile map does";
  return map.path + " is damaged: " + sqlite3_errmsg(map.database);
}

// The row is given as the file stores it, counted from the south, so the tile can be looked up in
// the table by these numbers.
std::string TileName(const TileMap& map, int zoom, long long column, long long storedRow) {
  return map.path + " has a damaged tile at zoom " + std::to_string(zoom) + " (column " + std::to_string(column) +
         ", row " + std::to_string(storedRow) + "): ";
}

bool OpenDatabase(TileMap* map, std::string* whyNot) {
  // Even a failed open usually leaves a handle, which holds the message and must still be closed;
  // OpenTileMap does that through CloseTileMap.
  if (sqlite3_open_v2(UriOf(map->path).c_str(), &map->database, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    *whyNot = "cannot read " + map->path + ": " +
              (map->database != nullptr ? sqlite3_errmsg(map->database) : "out of memory");
    return false;
  }
  sqlite3* database = map->database;
  // The limits and the callback are set before the first statement is prepared, because preparing
  // already reads the file's schema, and tiles may be a view with SQL of the file's own.
  sqlite3_limit(database, SQLITE_LIMIT_LENGTH, kLargestTileBytes);
  sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(database, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_progress_handler(database, kStepsPerCallback, CountSteps, map);
  // SQLite reads the file only when it needs to, so one that is no database, or has no tiles
  // table, is usually found out here and not at the open.
  if (sqlite3_prepare_v2(database, kTileQuery, -1, &map->tile, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(database);
    *whyNot = code == SQLITE_INTERRUPT || code == SQLITE_NOMEM
                  ? QueryFailure(*map, code)
                  : map->path + " is not an MBTiles file (" + sqlite3_errmsg(database) + ")";
    return false;
  }
  return true;
}

// A level's tile side, from the first tile found inside the bounds.
struct Level {
  int zoom = 0;
  int side = 0;
};

// Looks for a tile of each level inside the bounds. False with the reason
// when a query fails or a tile found is damaged.
bool FindLevels(TileMap* map, const WorldSpan& span, std::vector<Level>* levels, std::string* whyNot) {
  // One statement serves all the levels, bound anew for each. Levels without a tile in the bounds
  // are skipped, and the others are listed from the coarsest to the finest, the order ChooseLevel
  // relies on.
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(map->database, kLevelQuery, -1, &query, nullptr) != SQLITE_OK) {
    *whyNot = QueryFailure(*map, sqlite3_errcode(map->database));
    return false;
  }
  bool ok = true;
  for (int zoom = 0; ok && zoom <= kDeepestZoom; ++zoom) {
    const TileRange range = TouchedTiles(span, zoom);
    sqlite3_bind_int(query, 1, zoom);
    sqlite3_bind_int64(query, 2, range.firstColumn);
    sqlite3_bind_int64(query, 3, range.lastColumn);
    // Counting from the south swaps the ends: at zoom 2, rows 0 to 1 from the north are stored
    // rows 2 to 3, so the last row gives the lower bound.
    sqlite3_bind_int64(query, 4, StoredRow(zoom, range.lastRow));
    sqlite3_bind_int64(query, 5, StoredRow(zoom, range.firstRow));
    const int code = sqlite3_step(query);
    if (code == SQLITE_ROW) {
      const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(query, 0));
      const size_t size = static_cast<size_t>(sqlite3_column_bytes(query, 0));
      int width = 0, height = 0;
      std::string why;
      // A tile must be square because a single side stands for the whole level in all later
      // arithmetic.
      if (data == nullptr || !ReadTileSize(data, size, &width, &height, &why) || width != height) {
        if (data == nullptr) why = "it holds no picture";
        else if (why.empty()) why = std::to_string(width) + " x " + std::to_string(height) + " pixels, not square";
        *whyNot = TileName(*map, zoom, sqlite3_column_int64(query, 1), sqlite3_column_int64(query, 2)) + why;
        ok = false;
      } else {
        levels->push_back({zoom, width});
      }
    } else if (code != SQLITE_DONE) {
      *whyNot = QueryFailure(*map, code);
      ok = false;
    }
    // A statement must be reset before it can be bound again; this also ends the life of the data
    // pointer, so the tile is examined before it.
    sqlite3_reset(query);
  }
  sqlite3_finalize(query);
  return ok;
}

// The coarsest level whose pixels are no coarser than the screen's, or the
// finest there is.
Level ChooseLevel(const std::vector<Level>& levels, const WorldSpan& span) {
  // Needs at least one level. Bounds 0.02 wide and 0.01 high fill the screen's 1024 pixels, so a
  // screen pixel is 0.0000195 of the world. With tiles of 256, zoom 7 has pixels of 0.0000305, too
  // coarse, and zoom 8 has 0.0000153 and is taken; the picture is then 1311 pixels wide and is
  // shrunk. The small tolerance keeps rounding from rejecting a level that matches the screen
  // exactly.
  const double across = span.east - span.west, down = span.south - span.north;
  const double fittedWidth = across * kScreenHeight >= down * kScreenWidth ? kScreenWidth : kScreenHeight * across / down;
  const double screenPixel = across / fittedWidth;
  for (const Level& level : levels)
    if (1 / std::ldexp(static_cast<double>(level.side), level.zoom) <= screenPixel * (1 + 1e-9)) return level;
  return levels.back();
}

bool PlaceTiles(TileMap* map, const WorldSpan& span, const Level& level, std::string* whyNot) {
  const double worldPixels = std::ldexp(static_cast<double>(level.side), level.zoom);
  const long long left = std::llround(span.west * worldPixels), right = std::llround(span.east * worldPixels);
  const long long top = std::llround(span.north * worldPixels), bottom = std::llround(span.south * worldPixels);
  // Bounds narrower than a pixel still give a picture of one pixel.
  const long long width = std::max(1LL, right - left), height = std::max(1LL, bottom - top);
  map->left = left;
  map->top = top;
  // Taken from the rounded pixels, so that tiles and picture agree. With side 256, left 500 and
  // width 300, the columns run from 500 / 256 = 1 to 799 / 256 = 3.
  map->tiles = {left / level.side, (left + width - 1) / level.side, top / level.side, (top + height - 1) / level.side};
  const long long tiles =
      (map->tiles.lastColumn - map->tiles.firstColumn + 1) * (map->tiles.lastRow - map->tiles.firstRow + 1);
  // The strip limit bounds the memory for one row of tiles, the other two the number of lookups
  // and the pixels in all. The casts to int below rely on this check.
  if (tiles > kMostTiles || width * level.side > kLargestTileStripPixels || width * height > kLargestTilePicturePixels) {
    *whyNot = "the bounds take " + std::to_string(tiles) + " tiles (" + std::to_string(width) + " x " +
              std::to_string(height) + " pixels) at zoom " + std::to_string(level.zoom) + ", the coarsest level of " +
              map->path + " for them; at most " + std::to_string(kMostTiles) + " tiles and " +
              std::to_string(kLargestTileStripPixels / level.side) + " pixels across are taken";
    return false;
  }
  map->placement = {level.zoom, level.side, static_cast<int>(width), static_cast<int>(height), static_cast<long>(tiles)};
  return true;
}

// Fetches and decodes one tile into rgba: true and *found false when it is
// missing; false with the reason when it is damaged or the query fails.
bool FetchTile(TileMap* map, long long column, long long row, std::vector<uint8_t>* rgba, bool* found,
               std::string* whyNot) {
  const int zoom = map->placement.zoom;
  const int side = map->placement.tileSide;
  sqlite3_stmt* tile = map->tile;
  sqlite3_bind_int(tile, 1, zoom);
  sqlite3_bind_int64(tile, 2, column);
  sqlite3_bind_int64(tile, 3, StoredRow(zoom, row));
  const int code = sqlite3_step(tile);
  bool ok = true;
  *found = code == SQLITE_ROW;
  if (code == SQLITE_ROW) {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(tile, 0));
    const size_t size = static_cast<size_t>(sqlite3_column_bytes(tile, 0));
    std::string why = "it holds no picture";
    // The level's side is passed both ways because ComposeTileRow reads the result as side x side
    // pixels of 4 bytes.
    if (data == nullptr || !DecodeTile(data, size, side, side, rgba, &why)) {
      *whyNot = TileName(*map, zoom, column, StoredRow(zoom, row)) + why;
      ok = false;
    }
  } else if (code != SQLITE_DONE) {
    *whyNot = QueryFailure(*map, code);
    ok = false;
  }
  // Done after a failure too, so the statement is ready for the next tile. The data belongs to
  // SQLite and is gone after this, hence the decoding before it.
  sqlite3_reset(tile);
  return ok;
}

// Composes the row of tiles `row` into the strip (the picture's width, a
// tile's height), the missing ones left without coverage.
bool ComposeTileRow(TileMap* map, long long row, std::vector<uint8_t>* strip, std::vector<uint8_t>* tile,
                    std::string* whyNot) {
  const int side = map->placement.tileSide;
  const long long width = map->placement.width;
  // The strip still holds the row of tiles before; zeros wipe it and are also what a missing tile
  // leaves, coverage 0.
  std::fill(strip->begin(), strip->end(), 0);
  for (long long column = map->tiles.firstColumn; column <= map->tiles.lastColumn; ++column) {
    bool found = false;
    if (!FetchTile(map, column, row, tile, &found, whyNot)) return false;
    if (!found) {
      ++map->missing;
      continue;
    }
    // The tile's columns inside the picture.
    const long long first = std::max(column * side, map->left);
    // The end is exclusive. With side 256, left 500 and width 300, column 1 gives pixels 500 to
    // 511, copied from the tile's column 244 to the strip's column 0; columns 2 and 3 add 256 and
    // 32, 300 in all. Rows are not cut here but in ReadTileRows.
    const long long last = std::min((column + 1) * side, map->left + width);
    for (int y = 0; y < side; ++y)
      std::memcpy(&(*strip)[(static_cast<size_t>(y) * width + (first - map->left)) * 4],
                  &(*tile)[(static_cast<size_t>(y) * side + (first - column * side)) * 4],
                  static_cast<size_t>(last - first) * 4);
  }
  return true;
}

}  // namespace

// The caller owns the map on success and frees it with CloseTileMap. On failure *map is null,
// *placement is untouched and whatever was opened has been released.
bool OpenTileMap(const std::string& path, const GeoBounds& bounds, TileMap** map, TilePlacement* placement,
                 std::string* whyNot) {
  *map = nullptr;
  if (!CheckReadable(path, whyNot)) return false;
  // This limit holds for SQLite in the whole process, not only for this database.
  sqlite3_hard_heap_limit64(kSqliteHeapBytes);
  auto* opened = new TileMap;
  opened->path = path;
  const WorldSpan span = SpanOf(bounds);
  std::vector<Level> levels;
  bool ok = OpenDatabase(opened, whyNot) && FindLevels(opened, span, &levels, whyNot);
  if (ok && levels.empty()) {
    *whyNot = path + " has no tile inside the bounds";
    ok = false;
  }
  if (ok) ok = PlaceTiles(opened, span, ChooseLevel(levels, span), whyNot);
  if (!ok) {
    CloseTileMap(opened);
    return false;
  }
  *map = opened;
  *placement = opened->placement;
  return true;
}

void CloseTileMap(TileMap* map) {
  if (map == nullptr) return;
  // The statement goes first, as sqlite3_close refuses to close a database with statements left.
  // The map goes last, because the progress callback points to it. Both SQLite calls accept null,
  // so a map opened only halfway can be closed as well.
  sqlite3_finalize(map->tile);
  sqlite3_close(map->database);
  delete map;
}

// Runs on the decoding side of the queue. It starts the rows but does not call FinishRows, whether
// it succeeds or fails.
bool ReadTileRows(TileMap* map, RowQueue* queue, Progress* progress, std::string* whyNot) {
  const TilePlacement& placement = map->placement;
  SourceLayout layout;
  layout.width = layout.pictureWidth = placement.width;
  layout.height = layout.pictureHeight = placement.height;
  layout.pixels = PixelLayout::kRgbAndCoverage;
  const size_t rowBytes = static_cast<size_t>(placement.width) * 4;
  std::vector<uint8_t> strip(rowBytes * placement.tileSide), tile;
  StartRows(queue, layout);
  // Counted afresh in each reading; MissingTiles gives the count.
  map->missing = 0;
  const long long bottom = map->top + placement.height;
  for (long long row = map->tiles.firstRow; row <= map->tiles.lastRow; ++row) {
    if (!ComposeTileRow(map, row, &strip, &tile, whyNot)) return false;
    // The strip's rows inside the picture, handed on in batches.
    long long y = std::max(row * placement.tileSide, map->top);
    // With side 256, top 700 and height 200, tile row 2 gives picture rows for 700 to 767 and tile
    // row 3 for 768 to 899: 68 + 132 = 200.
    const long long end = std::min((row + 1) * placement.tileSide, bottom);
    while (y < end) {
      RowBatch* batch = NextBatch(queue);
      // Batches are reused, so every field is set again. The stride has to come before Capacity,
      // which divides by it.
      batch->firstRow = static_cast<int>(y - map->top);
      batch->rowStep = 1;
      batch->firstColumn = 0;
      batch->columnStep = 1;
      batch->columnCount = placement.width;
      batch->stride = static_cast<int>(rowBytes);
      batch->rowCount = static_cast<int>(std::min<long long>(batch->Capacity(), end - y));
      for (int r = 0; r < batch->rowCount; ++r)
        std::memcpy(batch->Row(r), &strip[static_cast<size_t>(y + r - row * placement.tileSide) * rowBytes], rowBytes);
      // The count is read before HandOver, since afterwards the batch belongs to the scaling
      // thread, which may already have given it back for filling.
      y += batch->rowCount;
      HandOver(queue, batch);
    }
    if (progress != nullptr)
      ReportProgress(progress, static_cast<double>(row - map->tiles.firstRow + 1) /
                                   static_cast<double>(map->tiles.lastRow - map->tiles.firstRow + 1));
  }
  return true;
}

long MissingTiles(const TileMap* map) { return map->missing; }
