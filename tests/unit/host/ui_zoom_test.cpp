// UiZoom: stepping, clamping at both limits, reset.
#include <gtest/gtest.h>

#include "host/ui_zoom.h"

namespace vexlo::host {
namespace {

TEST(UiZoom, ThreeStepsInFromOneGiveOnePointThree) {
  UiZoom zoom;
  zoom.step(UiZoom::kStep);
  zoom.step(UiZoom::kStep);
  EXPECT_DOUBLE_EQ(zoom.step(UiZoom::kStep), 1.3);
}

TEST(UiZoom, ClampsAtBothLimits) {
  UiZoom zoom;
  for (int i = 0; i < 40; ++i) zoom.step(UiZoom::kStep);
  EXPECT_DOUBLE_EQ(zoom.factor(), 3.0);
  EXPECT_DOUBLE_EQ(zoom.step(UiZoom::kStep), 3.0);
  for (int i = 0; i < 40; ++i) zoom.step(-UiZoom::kStep);
  EXPECT_DOUBLE_EQ(zoom.factor(), 0.5);
  EXPECT_DOUBLE_EQ(zoom.step(-UiZoom::kStep), 0.5);
  // Stepping back up from the floor lands on the grid, not on 0.6000000000000001.
  EXPECT_DOUBLE_EQ(zoom.step(UiZoom::kStep), 0.6);
  EXPECT_DOUBLE_EQ(zoom.reset(), 1.0);
}

}  // namespace
}  // namespace vexlo::host
