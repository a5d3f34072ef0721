/*
 * Decides the lowest priority at which a category is logged. What the application set comes first,
 * a category's own level before the one for all; then the KIV_LOGGING hint, parsed anew at each
 * query; then a built-in default. The application's settings are a linked list and an optional
 * common value behind one lock, which is released before anything is freed or the hint is read.
 */
#include <cstdlib>
#include <optional>
#include <span>

#include "base/hints.h"
#include "base/log.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "base/support/text.h"

namespace {

using Priority = std::optional<KIV_LogPriority>;

// One category's own priority, a node in the list that Priorities owns.
struct KIV_LogLevel {
  KIV_LogCategory category;
  KIV_LogPriority priority;
  KIV_LogLevel* next = nullptr;
};

struct Priorities {
  kiv::Mutex lock;  // Never held over the application's allocator, which may log.
  KIV_LogLevel* levels = nullptr;
  // Empty until the application sets a priority for all categories.
  Priority all;

  KIV_LogLevel* find(KIV_LogCategory category) const {
    KIV_LogLevel* level = levels;
    while (level && level->category != category) level = level->next;
    return level;
  }
};
constinit Priorities priorities;

// Drops every category's own level along with the common value. The list is detached under the
// lock and destroyed after it, since freeing may log and logging asks for a priority, which needs
// the same lock.
void replaceAll(Priority all) {
  KIV_LogLevel* levels = nullptr;
  {
    const kiv::ScopedLock lock(priorities.lock);
    std::swap(levels, priorities.levels);
    priorities.all = all;
  }
  while (levels) kiv::destroy(std::exchange(levels, levels->next));
}

// Words of KIV_LOGGING lie in a terminated text, and no digit follows one.
std::optional<long> leadingNumber(std::string_view word) {
  // A sign is no digit, so "-1" is not taken as a number.
  if (word.empty() || !kiv::isDigit(word.front())) return std::nullopt;
  return std::strtol(word.data(), nullptr, 10);
}

// The index of the first name, from `first` on, of which `word` is a leading part.
std::optional<long> abbreviated(std::string_view word, std::span<const char* const> names, long first = 0) {
  for (long i = first; i < std::ssize(names); ++i) {
    // The order of names settles ties: "a" as a category means APP, not ASSERT or AUDIO.
    if (kiv::startsWithIgnoringCase(names[i], word)) return i;
  }
  return std::nullopt;
}

// Accepts a number or the start of a name, ignoring case: "w" gives WARN, "q" gives quiet. Numbers
// above critical and unknown words give nothing.
Priority KIV_LogParsePriority(std::string_view word) {
  const auto number = leadingNumber(word);
  if (number == 0 || kiv::startsWithIgnoringCase("quiet", word)) return KIV_LOGPRIORITY_QUIET;
  const auto priority = number ? number : abbreviated(word, kiv::log::kPriorityNames, KIV_LOGPRIORITY_VERBOSE);
  if (!priority || *priority > KIV_LOGPRIORITY_CRITICAL) return std::nullopt;
  return static_cast<KIV_LogPriority>(*priority);
}

// The priority of the first item "category=priority" whose category `matches`.
Priority searchItems(std::string_view list, auto matches) {
  while (kiv::contains(list, "=")) {
    const std::string_view category = kiv::takeUntil(list, '=');
    const std::string_view priority = kiv::takeUntil(list, ',');
    // The first match ends the search, even if its priority cannot be parsed.
    if (matches(category)) return KIV_LogParsePriority(priority);
  }
  return std::nullopt;
}

// A setting without "=" applies to every category. Otherwise "*=warn,app=info" gives APP info and
// VIDEO warn.
Priority KIV_LogParseCategoryPriority(std::string_view setting, KIV_LogCategory category) {
  if (!kiv::contains(setting, "=")) return KIV_LogParsePriority(setting);
  const Priority own = searchItems(setting, [&](std::string_view word) {
    const auto number = leadingNumber(word);
    return (number ? number : abbreviated(word, kiv::log::kCategoryNames)) == category;
  });
  // The wildcard gets a pass of its own, so a category's own item wins wherever it stands in the
  // list.
  return own ? own : searchItems(setting, [](std::string_view word) { return word == "*"; });
}

Priority setByApplication(KIV_LogCategory category) {
  const kiv::ScopedLock lock(priorities.lock);
  const KIV_LogLevel* level = priorities.find(category);
  return level ? level->priority : priorities.all;
}

KIV_LogPriority defaultPriority(KIV_LogCategory category) {
  switch (category) {
    case KIV_LOGCATEGORY_APPLICATION: return KIV_LOGPRIORITY_INFO;
    case KIV_LOGCATEGORY_ASSERT: return KIV_LOGPRIORITY_WARN;
    case KIV_LOGCATEGORY_TEST: return KIV_LOGPRIORITY_VERBOSE;
    default: return KIV_LOGPRIORITY_ERROR;
  }
}

}  // namespace

// The application's lock is already released when the hint is read.
KIV_LogPriority KIV_LogGetPriority(KIV_LogCategory category) {
  if (const Priority priority = setByApplication(category)) return *priority;
  const kiv::HintValue setting("KIV_LOGGING");
  const Priority priority = setting.get() ? KIV_LogParseCategoryPriority(setting.get(), category) : std::nullopt;
  return priority.value_or(defaultPriority(category));
}

void KIV_LogSetPriority(KIV_LogCategory category, KIV_LogPriority priority) {
  // Allocated before locking, since the allocator may log. If the category already has a level,
  // the spare node is destroyed after the lock is released, because it was declared first. If the
  // allocation fails, an existing level can still be changed, but no new one is added.
  auto added = kiv::make<KIV_LogLevel>(category, priority);
  const kiv::ScopedLock lock(priorities.lock);
  if (KIV_LogLevel* level = priorities.find(category)) {
    level->priority = priority;
  } else if (added) {
    added->next = priorities.levels;
    priorities.levels = added.release();
  }
}

// Levels set for single categories are forgotten too; ones set afterwards override this priority
// again.
void KIV_LogSetAllPriority(KIV_LogPriority priority) { replaceAll(priority); }

void KIV_LogResetPriorities() { replaceAll(std::nullopt); }

void KIV_LogShutdown() { KIV_LogResetPriorities(); }
