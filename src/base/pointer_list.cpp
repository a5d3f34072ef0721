/*
 * Adds and removes nodes at the caller's head pointer.
 */
#include "base/pointer_list.h"

#include "base/support/owned.h"

int KIV_PtrListPush(KIV_PtrList** list, void* data) {
  auto node = kiv::make<KIV_PtrList>(data, *list);
  if (!node) return kiv::outOfMemory();
  *list = node.release();
  return 0;
}

// Walks along the links themselves, so the head is removed like any other node.
void KIV_PtrListRemove(KIV_PtrList** list, const void* data) {
  while (*list && (*list)->data != data) list = &(*list)->next;
  if (*list) kiv::destroy(std::exchange(*list, (*list)->next));
}
