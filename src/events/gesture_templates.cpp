// Storing gesture templates, and saving and loading them.
#include <bit>
#include <cstddef>
#include <optional>

#include "base/support/failure.h"
#include "events/gesture_records.h"

using namespace kiv::events;

namespace {

// A record of the file is a shape as it lies in memory.
constexpr size_t kPoints = Shape().size();
static_assert(sizeof(Shape) == 512 && std::endian::native == std::endian::little);

bool readShape(KIV_RWops* stream, Shape& shape) {
  return KIV_RWread(stream, shape.data(), sizeof(Vec2), kPoints) == kPoints;
}

bool writeShape(KIV_RWops* stream, const Shape& shape) {
  return stream && KIV_RWwrite(stream, shape.data(), sizeof(Vec2), kPoints) == kPoints;
}

// The templates of all records, counted through. It gives copies because writing must happen without the lock.
std::optional<KIV_DollarTemplate> templateAt(size_t index) {
  const LockedGestures gestures;
  for (const KIV_GestureTouch& record : gestures->records) {
    if (index < record.templates.size()) return record.templates[index];
    index -= record.templates.size();
  }
  return std::nullopt;
}

int KIV_GestureAddTemplate(KIV_GestureTouch& record, const Shape& shape) {
  return record.templates.push({shape, gestureIdOf(shape)}) ? 0 : kiv::outOfMemory();
}

bool storeLoaded(KIV_TouchID touch_id, const Shape& shape) {
  const LockedGestures gestures;
  if (touch_id < 0) return KIV_GestureStoreTemplate(nullptr, shape) == 0;
  KIV_GestureTouch* record = gestures->find(touch_id);
  return record && KIV_GestureStoreTemplate(record, shape) == 0;
}

}  // namespace

int kiv::events::KIV_GestureStoreTemplate(KIV_GestureTouch* record, const Shape& shape) {
  const LockedGestures gestures;
  if (record) return KIV_GestureAddTemplate(*record, shape);
  if (gestures->records.empty()) return fail("no gesture touch devices registered");
  for (KIV_GestureTouch& each : gestures->records) {
    if (KIV_GestureAddTemplate(each, shape) < 0) return failed();
  }
  return 0;
}

int KIV_SaveAllDollarTemplates(KIV_RWops* stream) {
  int written = 0;
  for (size_t i = 0; const auto stored = templateAt(i); ++i) written += writeShape(stream, stored->shape);
  return written;
}

int KIV_SaveDollarTemplate(KIV_GestureID gestureId, KIV_RWops* stream) {
  for (size_t i = 0; const auto stored = templateAt(i); ++i) {
    if (stored->id == gestureId) return writeShape(stream, stored->shape);
  }
  return kiv::fail("Unknown gestureId");
}

int KIV_LoadDollarTemplates(KIV_TouchID touchId, KIV_RWops* stream) {
  if (!stream) return 0;
  if (touchId >= 0 && !LockedGestures()->find(touchId)) return kiv::fail("given touch id not found");

  int loaded = 0;
  bool read_any = false;
  for (Shape shape; readShape(stream, shape); read_any = true) loaded += storeLoaded(touchId, shape);
  if (loaded > 0) return loaded;
  return read_any && touchId < 0 ? kiv::failed() : kiv::fail("could not read any dollar gesture from rwops");
}
