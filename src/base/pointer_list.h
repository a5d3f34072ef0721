// A singly linked list of pointers that it does not own. A list is its head, null when empty.
#pragma once

struct KIV_PtrList {
  void* data;
  KIV_PtrList* next;
};

// Adds at the front; 0, or -1 with "Out of memory".
int KIV_PtrListPush(KIV_PtrList** list, void* data);

// Removes the newest node that holds `data`, if there is one.
void KIV_PtrListRemove(KIV_PtrList** list, const void* data);
