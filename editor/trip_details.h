// The trip-details panel: three lines under the message bar.
#pragma once

// Redraws the distance and the date (with its weekday), the description and
// the accompanying text, in colour 55. The lines are not wrapped.
void DrawTripDetails();
