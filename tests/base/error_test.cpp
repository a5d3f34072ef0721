#include <thread>

#include "base/support/failure.h"
#include "support/test.h"

// The error record comes from the C library's allocator, which is counted here.
namespace {
std::atomic<int> c_allocations = 0;
}  // namespace

extern "C" void* __real_malloc(size_t size);
extern "C" void* __real_realloc(void* block, size_t size);
extern "C" void* __wrap_malloc(size_t size) {
  ++c_allocations;
  return __real_malloc(size);
}
extern "C" void* __wrap_realloc(void* block, size_t size) {
  ++c_allocations;
  return __real_realloc(block, size);
}

namespace kiv::test {
namespace {

TEST(Error, BelongsToItsThread) {
  EXPECT_FAILS(KIV_SetError("code %d", 7), -1, "code 7");
  std::thread([] {
    EXPECT_STREQ(KIV_GetError(), "");
    EXPECT_FAILS(KIV_Error(KIV_ERRORCODE_UNSUPPORTED), -1, kUnsupported);
    EXPECT_FAILS(KIV_Error(5), -1, "Unknown KIV error");
    EXPECT_FAILS(KIV_Error(-1), -1, "Unknown KIV error");
    KIV_TLSCleanup();
  }).join();
  EXPECT_EQ(KIV_SetError(nullptr), -1);
  EXPECT_STREQ(KIV_GetError(), "code 7");
}

TEST(Error, MayQuoteItselfAtAnyLength) {
  std::string expected = "x";
  KIV_SetError("x");
  while (expected.size() < 5000) {
    KIV_SetError("<%s%s>", KIV_GetError(), KIV_GetError());
    expected = "<" + expected + expected + ">";
    ASSERT_EQ(KIV_GetError(), expected);
  }
}

TEST(Error, AllocatesNothingOnceItsBufferIsLargeEnough) {
  const std::string long_text(3000, 'l');
  const std::string shorter = long_text.substr(5);
  KIV_SetError("%s", long_text.c_str());
  const int before = c_allocations;
  KIV_SetError("%s", long_text.c_str());
  KIV_SetError("short");
  KIV_SetError("%s%s", shorter.c_str(), KIV_GetError());
  EXPECT_EQ(c_allocations - before, 0);
  EXPECT_EQ(KIV_GetError(), shorter + "short");
}

TEST(Error, IsCopiedWithinTheCallersBuffer) {
  KIV_Error(KIV_ERRORCODE_OUT_OF_MEMORY);
  char buffer[8] = "keep";
  EXPECT_STREQ(KIV_GetErrorMsg(buffer, -1), "keep");
  EXPECT_STREQ(KIV_GetErrorMsg(buffer, 0), "keep");
  EXPECT_STREQ(KIV_GetErrorMsg(buffer, 8), "Out of ");
  KIV_ClearError();
  EXPECT_STREQ(KIV_GetErrorMsg(buffer, 8), "");
}

TEST(Error, SurvivesAnExhaustedAllocator) {
  KIV_TLSCleanup();
  {
    const FailingAllocation exhausted(1, FailingAllocation::kFromThenOn);
    KIV_SetError("%s", std::string(200, 'e').c_str());
    EXPECT_EQ(KIV_GetError(), std::string(127, 'e'));
    KIV_SetError("still here");
  }
  EXPECT_STREQ(KIV_GetError(), "still here");
}

TEST(Error, IsEchoedAtDebugPriority) {
  CapturedLog log;
  KIV_SetError("quiet");
  KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  KIV_SetError("100%% loud");
  EXPECT_THAT(log.take(), testing::ElementsAre("100% loud"));
}

// While it lives, the application's allocator reports errors, one a call: by default one that outgrows the record's
// buffer.
class ReportingAllocator {
 public:
  static inline const std::string kReport = std::string(1000, 'r');

  explicit ReportingAllocator(std::vector<std::string> reports = {kReport}) {
    KIV_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    pending_ = std::move(reports);
    KIV_SetMemoryFunctions(
        [](size_t size) {
          if (!pending_.empty()) {
            const std::string report = std::move(pending_.front());
            pending_.erase(pending_.begin());
            KIV_SetError("%s", report.c_str());
          }
          return malloc_(size);
        },
        calloc_, realloc_, free_);
  }
  ~ReportingAllocator() { KIV_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }

 private:
  static inline KIV_malloc_func malloc_;
  static inline std::vector<std::string> pending_;
  KIV_calloc_func calloc_;
  KIV_realloc_func realloc_;
  KIV_free_func free_;
};

// Texts longer than 255 characters make the log and the keeper of a failure's reason allocate as they copy them.
TEST(Error, IsReadWhileTheAllocatorReportsErrorsOfItsOwn) {
  const std::string text(300, 't');
  KIV_TLSCleanup();
  KIV_SetError("%s", text.c_str());
  {
    const ReportingAllocator reporting;
    const KeepError reason;
  }
  EXPECT_EQ(KIV_GetError(), text);

  KIV_TLSCleanup();
  KIV_SetError("%s", text.c_str());
  KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  CapturedLog log;
  {
    const ReportingAllocator reporting;
    KIV_SetError("%s", text.c_str());
  }
  KIV_LogResetPriorities();
  EXPECT_THAT(log.take(), testing::ElementsAre(ReportingAllocator::kReport, text));
  EXPECT_EQ(KIV_GetError(), ReportingAllocator::kReport);
}

// The echo of an error the allocator reports while a failure's reason is kept holds the same buffer; a longer error
// reported as that echo is logged moves the text, and the buffer must outlive both.
TEST(Error, StaysHeldWhileAnInnerHoldOfItsBufferEnds) {
  const std::string text(300, 't');
  const std::string fitting(280, 'f');  // Fits the record's buffer, but not the log's own.
  KIV_TLSCleanup();
  KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  KIV_SetError("%s", text.c_str());
  CapturedLog log;
  {
    const ReportingAllocator reporting({fitting, ReportingAllocator::kReport});
    const KeepError reason;
  }
  KIV_LogResetPriorities();
  EXPECT_THAT(log.take(), testing::ElementsAre(ReportingAllocator::kReport, fitting, text));
  EXPECT_EQ(KIV_GetError(), text);
}

}  // namespace
}  // namespace kiv::test
