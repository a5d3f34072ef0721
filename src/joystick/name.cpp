// Turns the texts that a device reports about itself into a name fit to show.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/support/string.h"
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/identity.h"

namespace {

// Builds a heap-allocated display name from a device's USB ids and its two reported strings.
// KIV_MakeJoystickName prefers a known name for the ids; failing that, rawName composes one, and
// three passes edit it in place without allocating. Their order matters: spaces are squeezed
// before vendor prefixes are compared, and the vendor is shortened before a repetition of it is
// looked for.
struct Abbreviation {
  std::string_view prefix;
  std::string_view short_form;
};

// The first that matches applies.
constexpr Abbreviation kAbbreviations[] = {
    {"ASTRO Gaming", "ASTRO"},
    {"Bensussen Deutsch & Associates,Inc.(BDA)", "BDA"},
    {"Guangzhou Chicken Run Network Technology Co., Ltd.", "GameSir"},
    {"HORI CO.,LTD", "HORI"},
    {"HORI CO.,LTD.", "HORI"},
    {"Mad Catz Inc.", "Mad Catz"},
    {"Nintendo Co., Ltd.", "Nintendo"},
    {"NVIDIA Corporation ", ""},
    {"Performance Designed Products", "PDP"},
    {"QANBA USA, LLC", "Qanba"},
    {"QANBA USA,LLC", "Qanba"},
    {"Unknown ", ""},
};

// replaceFront writes the short form before it moves the tail, so a longer one would overwrite the
// tail.
static_assert(std::ranges::all_of(kAbbreviations,
                                  [](Abbreviation a) { return a.short_form.size() <= a.prefix.size(); }),
              "Names are shortened in place");

const char* familyName(KIV_GameControllerType type) {
  switch (type) {
    case KIV_GAMECONTROLLERTYPE_XBOX360: return "Xbox 360 Controller";
    case KIV_GAMECONTROLLERTYPE_XBOXONE: return "Xbox One Controller";
    case KIV_GAMECONTROLLERTYPE_PS3: return "PS3 Controller";
    case KIV_GAMECONTROLLERTYPE_PS4: return "PS4 Controller";
    case KIV_GAMECONTROLLERTYPE_SWITCHPRO: return "Nintendo Switch Pro Controller";
    case KIV_GAMECONTROLLERTYPE_PS5: return "DualSense Wireless Controller";
    default: return nullptr;
  }
}

// A null text becomes an empty one, which lets rawName test the first character without a null
// check.
const char* skipSpaces(const char* text) { return text ? text + std::strspn(text, " ") : ""; }

// A vendor name counts only beside a product name. Without one, the ids decide: 0/0 gives
// "Controller", a known family its name, anything else a text such as "0x045e/0x0001".
kiv::String rawName(uint16_t vendor, uint16_t product, const char* vendor_name, const char* product_name) {
  if (*product_name) return kiv::String::format("%s%s%s", vendor_name, *vendor_name ? " " : "", product_name);
  if (vendor == 0 && product == 0) return kiv::String::copy("Controller");
  const char* family = familyName(KIV_ControllerTypeForDevice(vendor, product, nullptr, true));
  return family ? kiv::String::copy(family) : kiv::String::format("0x%.4x/0x%.4x", vendor, product);
}

void squeezeSpaces(char* name) {
  // Keeps one space of each run, so at most one can be left at the end for the next line to cut.
  char* end = std::unique(name, name + std::strlen(name), [](char a, char b) { return a == ' ' && b == ' '; });
  if (end != name && end[-1] == ' ') --end;
  *end = '\0';
}

void replaceFront(char* name, size_t length, std::string_view replacement) {
  // The ranges may overlap, hence memmove; the + 1 takes the terminator along.
  std::memmove(std::ranges::copy(replacement, name).out, name + length, std::strlen(name + length) + 1);
}

void abbreviateVendor(char* name) {
  for (const auto& [prefix, short_form] : kAbbreviations) {
    if (kiv::startsWithIgnoringCase(name, prefix)) return replaceFront(name, prefix.size(), short_form);
  }
}

// "Razer Razer Raiju": the product's name often starts with the vendor's again.
void dropRepeatedVendor(char* name) {
  const size_t length = std::strlen(name);
  for (size_t start = 1; start + 1 < length; ++start) {
    size_t matched = 0;
    while (start + matched < length && kiv::toLower(name[matched]) == kiv::toLower(name[start + matched])) ++matched;
    // Backs up to a space or hyphen so that only whole words go. In "Razer Razer Raiju", start 6
    // matches 8 characters ("Razer Ra"); the last separator is at 5, so 6 characters are cut,
    // leaving "Razer Raiju".
    for (size_t end = matched; end > 0; --end) {
      if (name[end] == ' ' || name[end] == '-') return replaceFront(name, end + 1, "");
    }
  }
}

}  // namespace

char* KIV_MakeJoystickName(uint16_t vendor, uint16_t product, const char* vendor_name, const char* product_name) {
  // A known name skips the passes. Either way the caller owns the result, which is null when
  // memory runs out.
  if (const char* known = KIV_GuessControllerName(vendor, product)) return kiv::String::copy(known).release();
  char* name = rawName(vendor, product, skipSpaces(vendor_name), skipSpaces(product_name)).release();
  if (!name) return nullptr;
  squeezeSpaces(name);
  abbreviateVendor(name);
  dropRepeatedVendor(name);
  return name;
}
