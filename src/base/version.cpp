/*
 * Picks the numbering on first use and keeps it, so a later change to the hint has no effect.
 * Under the legacy numbering, 1.2.3 is reported as 1.0.2 and the patch number is dropped.
 */
#include <atomic>

#include "KIV_hints.h"
#include "KIV_version.h"

namespace {

enum class Numbering { kUnread, kCurrent, kLegacy };
constinit std::atomic<Numbering> numbering = Numbering::kUnread;

}  // namespace

void KIV_GetVersion(KIV_Version* version) {
  if (!version) return;
  if (numbering == Numbering::kUnread) {
    numbering = KIV_GetHintBoolean("KIV_LEGACY_VERSION", false) ? Numbering::kLegacy : Numbering::kCurrent;
  }
  *version = numbering == Numbering::kLegacy ? KIV_Version{KIV_MAJOR, 0, KIV_MINOR}
                                             : KIV_Version{KIV_MAJOR, KIV_MINOR, KIV_PATCH};
}

const char* KIV_GetRevision() { return KIV_REVISION; }

int KIV_GetRevisionNumber() { return 0; }
