#include <gtest/gtest.h>

#include <limits>

#include "platform/physics/SpatialGrid.h"

namespace platform::physics_detail {
namespace {

// A body pushed past the floats (a script's spawn at 1e300, a blast on it) has an infinite or
// NaN box; it still gets a range of whole cells, never an undefined conversion.
TEST(SpatialGridTest, BoxesOutsideTheFloatsGetDefinedCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(SpatialGrid::RangeOf({{nan, 0, nan}, {nan, 0, nan}}), (CellRange{0, 0, 0, 0}));
    CellRange far = SpatialGrid::RangeOf({{inf, 0, -inf}, {inf, 0, -inf}});
    EXPECT_EQ(far.CellCount(), 1);
    EXPECT_TRUE(SpatialGrid::IsLarge(SpatialGrid::RangeOf({{-inf, 0, -inf}, {inf, 0, inf}})));
}

}  // namespace
}  // namespace platform::physics_detail
