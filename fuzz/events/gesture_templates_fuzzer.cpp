// Loads the input as a file of gesture templates, saves them again, and matches against them a stroke whose points are
// the bytes that were left over.
#include <vector>

#include "KIV.h"
#include "base/stream/stream_ptr.h"
#include "events/touch.h"
#include "support/input.h"

using kiv::fuzz::require;

namespace {

constexpr KIV_TouchID kScreen = 1;
constexpr size_t kRecordSize = 512;

void loadAndSave(std::span<const uint8_t> file) {
  // Only whole records count: 1100 bytes hold two, and the 76 left over become the stroke.
  const int records = static_cast<int>(file.size() / kRecordSize);
  const kiv::StreamPtr in(KIV_RWFromConstMem(file.data(), static_cast<int>(file.size())));
  // The parity of the size chooses the touch device, so both ways of loading are reached without
  // spending a byte of the file.
  const int loaded = KIV_LoadDollarTemplates(file.size() % 2 ? -1 : kScreen, in.get());
  require(loaded == (records > 0 ? records : -1), "every whole record is loaded");
  if (records == 0) return;

  // Has room for the whole records alone, so the comparison below leaves out the rest of the file.
  std::vector<uint8_t> copy(records * kRecordSize);
  const kiv::StreamPtr out(KIV_RWFromMem(copy.data(), static_cast<int>(copy.size())));
  require(KIV_SaveAllDollarTemplates(out.get()) == records, "every template is saved");
  require(std::equal(copy.begin(), copy.end(), file.begin()), "saving gives the same bytes");
}

void drawAndMatch(kiv::fuzz::Input stroke) {
  while (!stroke.empty()) {
    const auto point = stroke.take<KIV_FPoint>();
    KIV_PostTouchMotion(kScreen, 0, nullptr, point.x, point.y, 1);
  }
  // Lifts the finger to end the stroke, before any match is looked for.
  KIV_PostTouchContact(kScreen, 0, nullptr, false, 0, 0, 0);

  KIV_Event match;
  // A stroke need not match anything, so having no event is no failure.
  if (KIV_PeepEvents(&match, 1, KIV_EVENTACTION_GET, KIV_DOLLARGESTURE, KIV_DOLLARGESTURE) < 1) return;
  require(match.dollar_gesture.error >= 0, "a match has a distance");
  require(KIV_SaveDollarTemplate(match.dollar_gesture.gestureid, nullptr) == 0, "a match names a template");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  require(KIV_InitSubSystem(KIV_INIT_EVENTS) == 0, "events start");
  KIV_AddTouchDevice(kScreen, KIV_TOUCHDEVICE_DIRECT, "screen");
  loadAndSave({data, size});
  // Passes on what loadAndSave did not count as a record, which is nothing when the size is a
  // multiple of kRecordSize.
  drawAndMatch({data + size - size % kRecordSize, size % kRecordSize});
  KIV_TouchShutdown();
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
  return 0;
}
