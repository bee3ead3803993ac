// One tile of a tile map: a PNG, JPEG or WebP picture held in memory, told
// by its first bytes and decoded whole, as red, green, blue and alpha. A
// tile's size is read from its header before anything is allocated for it,
// and a tile larger than a tile can be is refused unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Web map tiles are 256 or 512 pixels square.
constexpr int kLargestTileSide = 1024;

// The tile's size from its header. False with the reason (not a PNG, JPEG
// or WebP, damaged, larger than kLargestTileSide).
bool ReadTileSize(const uint8_t* data, size_t size, int* width, int* height, std::string* whyNot);

// Decodes a tile of width x height pixels (as ReadTileSize told) into rgba,
// width x height x 4 bytes. False with the reason.
bool DecodeTile(const uint8_t* data, size_t size, int width, int height, std::vector<uint8_t>* rgba,
                std::string* whyNot);
