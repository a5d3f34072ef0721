/*
 * Checks the building blocks for overflow-checked arithmetic, saturating conversion, owned strings
 * and vectors, and bounded byte access. The arithmetic is tested at compile time, where undefined
 * overflow would stop the build. The vector is compared with a standard one that receives the same
 * changes.
 */
#include <cmath>

#include "base/support/bytes.h"
#include "base/support/checked.h"
#include "base/support/saturate.h"
#include "base/support/string.h"
#include "base/support/vector.h"
#include "support/test.h"

namespace kiv::test {
namespace {

// The first sum stays in range at each step from left to right. Without a stated type, a negative
// result is refused.
static_assert(checkedAdd<int>(INT32_MAX, -1, 1) == INT32_MAX && !checkedAdd<int>(INT32_MAX, 1) && !checkedAdd(-1));
static_assert(checkedMultiply(3, 4u, 5L) == 60u && !checkedMultiply(SIZE_MAX, 2) && !checkedMultiply(2, -1));
static_assert(saturate<int>(-1.9f) == -1 && saturate<int>(2147483648.0f) == INT32_MAX && saturate<int>(NAN) == 0);
static_assert(saturate<uint8_t>(-0.5) == 0 && saturate<int64_t>(-INFINITY) == INT64_MIN);
// Compares values before converting: a plain cast of -1 to uint8_t would give 255.
static_assert(saturate<int16_t>(40000u) == INT16_MAX && saturate<uint8_t>(-1) == 0);

TEST(Vector, OwnsItsElementsAndSurvivesAFailedGrowth) {
  forEachFailingAllocation([](const FailingAllocation&) {
    Vector<String> ours;
    std::vector<std::string> model;
    for (int i = 0; i < 10; ++i) {
      String text = String::format("%d", i);
      // A failed allocation skips this number in both containers, so they stay comparable.
      if (!text || !text.append("!")) continue;
      if (ours.insert(ours.size() / 2, std::move(text)))
        model.insert(model.begin() + std::ssize(model) / 2, std::to_string(i) + "!");
    }
    // Needs two elements, which one failed allocation out of ten insertions cannot prevent.
    ours.erase(&ours[1]);
    model.erase(model.begin() + 1);
    // A longer string sorts after its prefix, so "7!" goes as well as "8!" and "9!".
    ours.eraseIf([](const String& text) { return text.view() > "7"; });
    std::erase_if(model, [](const std::string& text) { return text > "7"; });
    EXPECT_TRUE(std::ranges::equal(ours, model, {}, &String::view));
    EXPECT_FALSE(ours.resize(SIZE_MAX));
  });
}

TEST(Bytes, NothingIsReadOutsideTheView) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  const ByteView view(bytes);
  EXPECT_EQ(view.le<uint16_t>(1), 0x0302);
  // Adding the width to SIZE_MAX would wrap, so the bounds check must not rely on that sum.
  EXPECT_EQ(view.le<uint16_t>(2) + view.be<uint16_t>(SIZE_MAX) + view[3] + view.sub(9).size(), 0u);
  ByteReader reader(view);
  EXPECT_EQ(reader.be<uint16_t>(), 0x0102);
  // One byte is left for a two-byte read, which gives 0 and uses up the rest.
  EXPECT_EQ(reader.le<uint16_t>(), 0);
  EXPECT_EQ(reader.remaining(), 0u);
}

}  // namespace
}  // namespace kiv::test
