/*
 * Runs the tests with the counting allocator in place beforehand.
 */
#include "support/test.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  kiv::test::installAllocator();
  KIV_SetMainReady();
  return RUN_ALL_TESTS();
}
