/*
 * Copies single records with texts of their own, and frees whole lists of them.
 */
#include "hid/device_info.h"

#include <initializer_list>
#include <utility>

#include "KIV_string.h"

namespace {

// Replaces a text by a copy of it, or by null on failure.
template <class Char>
bool detach(Char*& text, Char* (*duplicate)(const Char*)) {
  if (!text) return true;
  text = duplicate(text);
  return text != nullptr;
}

}  // namespace

kiv::hid::InfoList kiv::hid::copyInfo(const hid_device_info& info) {
  InfoList copy(make<hid_device_info>().release());
  if (!copy) return nullptr;
  *copy = info;
  // The plain copy shares the original's pointers; each must be replaced or nulled, or freeing the
  // copy would free texts that are not its own.
  copy->next = nullptr;
  bool whole = detach(copy->path, KIV_strdup);
  for (wchar_t** text : {&copy->serial_number, &copy->manufacturer_string, &copy->product_string}) {
    // No short circuit: the later texts need detaching even after a failure.
    whole &= detach(*text, KIV_wcsdup);
  }
  return whole ? std::move(copy) : nullptr;
}

void KIV_hid_free_enumeration(hid_device_info* devices) {
  while (devices) {
    KIV_free(devices->path);
    KIV_free(devices->serial_number);
    KIV_free(devices->manufacturer_string);
    KIV_free(devices->product_string);
    // The link is read before its record is freed.
    KIV_free(std::exchange(devices, devices->next));
  }
}
