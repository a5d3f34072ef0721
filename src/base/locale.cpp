/*
 * Turns a comma-separated list of locales, from the hint or else from Android, into an array that
 * ends with an empty record. Records and texts share one allocation, so the array is released as
 * one block.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "KIV_locale.h"
#include "KIV_memory.h"
#include "KIV_string.h"
#include "base/android_calls.h"
#include "base/hints.h"
#include "base/support/failure.h"

namespace {

// Cuts a list such as "en_US, fr" apart in place.
void parseLocales(char* text, KIV_Locale* locale) {
  for (;; ++locale) {
    text += std::strspn(text, " ,");
    if (*text == '\0') return;
    locale->language = text++;
    for (; *text != '\0' && *text != ','; ++text) {
      // The country is noted before its underscore becomes a terminator: "en_US" turns into "en"
      // and "US".
      if (*text == '_') locale->country = text + 1;
      if (*text == '_' || *text == ' ') *text = '\0';
    }
    if (*text == ',') *text++ = '\0';
  }
}

}  // namespace

KIV_Locale* KIV_GetPreferredLocales() {
  char buffer[128] = {};
  if (const kiv::HintValue hint("KIV_PREFERRED_LOCALES"); hint.get()) {
    KIV_strlcpy(buffer, hint.get(), sizeof buffer);
  } else {
    Android_PreferredLocales(buffer, sizeof buffer);
  }
  const std::string_view list = buffer;
  if (list.empty()) return nullptr;

  // One block: a record for each entry, the closing record, and the texts.
  const size_t records = std::ranges::count(list, ',') + 2;
  // "en_US, fr" has one comma, hence 3 records. Zeroed memory makes the closing record and absent
  // countries null, and terminates the copied text.
  auto* locales = static_cast<KIV_Locale*>(KIV_calloc(1, records * sizeof(KIV_Locale) + list.size() + 1));
  if (!locales) return kiv::outOfMemory();
  char* text = reinterpret_cast<char*>(locales + records);
  std::ranges::copy(list, text);
  parseLocales(text, locales);
  return locales;
}
