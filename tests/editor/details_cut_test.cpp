// The accompanying text and the description keep only what their fields
// hold, called directly with the keys typed ahead: the screen shows too
// little of a 200-character text to tell.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_state.h"
#include "editor/trip_details_entry.h"
#include "platform/keyboard.h"
#include "tests/platform_draw/draw_fixture.h"

namespace {

class DetailsCut : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    InitEditorState();
    ResetTrip(trip);
    trip.fileName = "NONAME.TRP";
  }
};

TEST_F(DetailsCut, TheTextKeepsItsFirst200Characters) {
  const std::string start(195, 't');
  trip.text = start;
  DropTypedKeys();
  PushKeyCodes("ABCDEFGHIJ\r");
  EnterTripText();
  EXPECT_EQ(trip.text.str(), start + "ABCDE");
  EXPECT_FALSE(editor.saved);
}

TEST_F(DetailsCut, TheDescriptionKeepsItsFirst20Characters) {
  trip.description = "Okolo jazera a spat";
  DropTypedKeys();
  PushKeyCodes("ABC\r");
  EnterDescription();
  EXPECT_EQ(trip.description.str(), "Okolo jazera a spatA");
}

TEST_F(DetailsCut, EscapeStoresNothingAndKeepsTheSavedMark) {
  trip.text = "Cez les";
  trip.description = "Okolo jazera";
  trip.distanceKm = 42;
  trip.tripDate = TripDate{1997, 5, 3};
  DropTypedKeys();
  PushKeyCodes("x\x1b");
  EnterTripText();
  PushKeyCodes("y\x1b");
  EnterDescription();
  PushKeyCodes("9\x1b");
  EnterDistance();
  PushKeyCodes("\x1b\x1b\x1b");
  EnterTripDate();
  EXPECT_EQ(trip.text.str(), "Cez les");
  EXPECT_EQ(trip.description.str(), "Okolo jazera");
  EXPECT_EQ(trip.distanceKm, 42);
  EXPECT_EQ(trip.tripDate, (TripDate{1997, 5, 3}));
  EXPECT_TRUE(editor.saved);
}

}  // namespace
