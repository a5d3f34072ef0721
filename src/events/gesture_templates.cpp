// Storing gesture templates, and saving and loading them.
#include <bit>
#include <cstddef>
#include <optional>

#include "base/support/failure.h"
#include "events/gesture_records.h"

using namespace kiv::events;

namespace {

// A run of shapes as they lie in memory, with no header and no ids.
class KIV_GestureTemplateFile {
 public:
  explicit KIV_GestureTemplateFile(KIV_RWops* stream) : stream_(stream) {}

  // A shape cut short at the end of the stream counts as not read.
  bool read(Shape& shape) { return KIV_RWread(stream_, shape.data(), sizeof(Vec2), shape.size()) == shape.size(); }

  // Fails without a stream.
  bool write(const Shape& shape) {
    return stream_ && KIV_RWwrite(stream_, shape.data(), sizeof(Vec2), shape.size()) == shape.size();
  }

 private:
  // 64 points of two 4-byte floats. The bytes go out unconverted, so this layout is the file
  // format.
  static_assert(sizeof(Shape) == 512 && std::endian::native == std::endian::little);

  // Borrowed; it is not closed here.
  KIV_RWops* stream_;
};

// The templates of all records, counted through. It gives copies because writing must happen without the lock.
std::optional<KIV_DollarTemplate> templateAt(size_t index) {
  // With 2 and 3 templates in two records, index 3 becomes 1 in the second record.
  const LockedGestures gestures;
  for (const KIV_GestureTouch& record : gestures->records) {
    if (index < record.templates.size()) return record.templates[index];
    index -= record.templates.size();
  }
  return std::nullopt;
}

// The id is worked out anew from the shape, which is why files need not hold it.
int KIV_GestureAddTemplate(KIV_GestureTouch& record, const Shape& shape) {
  return record.templates.push({shape, gestureIdOf(shape)}) ? 0 : kiv::outOfMemory();
}

bool storeLoaded(KIV_TouchID touch_id, const Shape& shape) {
  // Held over both the lookup and the store, so the record cannot go away in between.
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
    // Records before the failing one keep their new template.
    if (KIV_GestureAddTemplate(each, shape) < 0) return failed();
  }
  return 0;
}

int KIV_SaveAllDollarTemplates(KIV_RWops* stream) {
  KIV_GestureTemplateFile file(stream);
  int written = 0;
  // A template stored for several devices is written once for each.
  for (size_t i = 0; const auto stored = templateAt(i); ++i) written += file.write(stored->shape);
  return written;
}

int KIV_SaveDollarTemplate(KIV_GestureID gesture_id, KIV_RWops* stream) {
  for (size_t i = 0; const auto stored = templateAt(i); ++i) {
    // The first template with the id is enough. A failed write returns 0 and not -1.
    if (stored->id == gesture_id) return KIV_GestureTemplateFile(stream).write(stored->shape);
  }
  return kiv::fail("Unknown gestureId");
}

int KIV_LoadDollarTemplates(KIV_TouchID touch_id, KIV_RWops* stream) {
  if (!stream) return 0;
  // This lock ends with the condition, before any reading. The device may therefore vanish later,
  // so storeLoaded() looks it up for each shape.
  if (touch_id >= 0 && !LockedGestures()->find(touch_id)) return kiv::fail("given touch id not found");

  KIV_GestureTemplateFile file(stream);
  int loaded = 0;
  bool read_any = false;
  // With a negative id, a shape counts once however many devices take it.
  for (Shape shape; file.read(shape); read_any = true) loaded += storeLoaded(touch_id, shape);
  if (loaded > 0) return loaded;
  // If shapes were read for all devices but none was stored, the store has already set a more
  // exact error text.
  return read_any && touch_id < 0 ? kiv::failed() : kiv::fail("could not read any dollar gesture from rwops");
}
