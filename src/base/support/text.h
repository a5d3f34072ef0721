// ASCII helpers for string views. None of them depends on the locale.
#pragma once

#include <algorithm>
#include <string_view>

namespace kiv {

// The view of a C text, empty for null.
constexpr std::string_view viewOf(const char* text) { return text ? text : std::string_view(); }

constexpr char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first `count` characters and what follows them; unlike substr, these cannot throw.
constexpr std::string_view head(std::string_view text, size_t count) {
  return {text.data(), std::min(count, text.size())};
}
constexpr std::string_view tail(std::string_view text, size_t count) {
  text.remove_prefix(std::min(count, text.size()));
  return text;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return toLower(x) == toLower(y); });
}

constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return equalsIgnoringCase(head(text, prefix.size()), prefix);
}

constexpr bool contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// Takes what precedes the first `separator`, or all of `text`, off its front, and drops the separator:
// `for (auto rest = list; !rest.empty();) use(takeUntil(rest, ','));`
constexpr std::string_view takeUntil(std::string_view& text, char separator) {
  const std::string_view item = head(text, text.find(separator));
  text = tail(text, item.size() + 1);
  return item;
}

}  // namespace kiv
