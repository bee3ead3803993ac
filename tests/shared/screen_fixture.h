// A test folder made current and a fresh screen filled with one colour, so
// that what a routine leaves alone can be told from what it draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/screen.h"
#include "tests/support/temp_folder.h"

// The colour the screen is filled with before each test.
constexpr uint8_t kBackdrop = 9;

// Pixels read and written directly, without the drawing code.
inline uint8_t At(int x, int y) { return ScreenPixels()[y * kScreenWidth + x]; }
inline void Set(int x, int y, uint8_t colour) { ScreenPixels()[y * kScreenWidth + x] = colour; }
// Fills (x1, y1)-(x2, y2), corners included.
inline void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(x, y, colour);
}

class OnScreenTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
    Fill(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBackdrop);
  }
  void TearDown() override {
    CloseScreen();
    InTempFolder::TearDown();
  }
};
