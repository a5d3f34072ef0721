// The default assertion handler: it asks the environment, then a message box, then the console.
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>

#include "KIV_stdlib.h"
#include "base/assert.h"
#include "base/support/formatted.h"
#include "base/video_calls.h"

namespace {

struct Answer {
  std::string_view word;  // In KIV_ASSERT.
  char key;               // On the console.
  KIV_AssertState state;
};

// Keys are case-sensitive: 'a' aborts, while 'A' ignores this assertion from now on.
constexpr Answer kAnswers[] = {
    {"abort", 'a', KIV_ASSERTSTATE_ABORT},
    {"break", 'b', KIV_ASSERTSTATE_BREAK},
    {"retry", 'r', KIV_ASSERTSTATE_RETRY},
    {"ignore", 'i', KIV_ASSERTSTATE_IGNORE},
    {"always_ignore", 'A', KIV_ASSERTSTATE_ALWAYS_IGNORE},
};

// Each button's id is the state it stands for, so the id that the box reports is already the
// answer.
constexpr KIV_MessageBoxButtonData kButtons[] = {
    {0, KIV_ASSERTSTATE_RETRY, "Retry"},
    {0, KIV_ASSERTSTATE_BREAK, "Break"},
    {0, KIV_ASSERTSTATE_ABORT, "Abort"},
    {KIV_MESSAGEBOXBUTTON_ESCAPE_DEFAULT, KIV_ASSERTSTATE_IGNORE, "Ignore"},
    {KIV_MESSAGEBOXBUTTON_RETURN_DEFAULT, KIV_ASSERTSTATE_ALWAYS_IGNORE, "Always Ignore"},
};

KIV_AssertState answerNamed(std::string_view word) {
  for (const Answer& answer : kAnswers) {
    if (answer.word == word) return answer.state;
  }
  // An unknown word aborts, and so does a known one in other capitals, as the comparison is exact:
  // "Ignore" ends here.
  return KIV_ASSERTSTATE_ABORT;
}

std::optional<KIV_AssertState> askInMessageBox(KIV_Window* parent, const char* message) {
  constexpr uint32_t kWarningBox = 0x20;
  const KIV_MessageBoxData box{kWarningBox, parent, "Assertion Failed", message, std::ssize(kButtons),
                               kButtons,    nullptr};
  int button = -1;
  // The empty result sends askUser to the console.
  if (KIV_ShowMessageBox(&box, &button) < 0) return std::nullopt;
  // Still -1 means that the box reported no button, which counts as ignoring this one failure.
  return button == -1 ? KIV_ASSERTSTATE_IGNORE : button;
}

KIV_AssertState askOnConsole() {
  for (;;) {
    std::fputs("Abort/Break/Retry/Ignore/AlwaysIgnore? [abriA] : ", stderr);
    std::fflush(stderr);
    char line[32];
    // At end of input no answer can come, and asking again would loop for ever.
    if (!std::fgets(line, sizeof line, stdin)) return KIV_ASSERTSTATE_ABORT;
    // Only the first character counts, so "a" and "abort" are the same; a line that matches no key
    // asks again.
    for (const Answer& answer : kAnswers) {
      if (answer.key == line[0]) return answer.state;
    }
  }
}

KIV_AssertState askUser(const char* message) {
  // A fullscreen window would cover the question.
  KIV_Window* window = KIV_WindowWithInputFocus();
  // From here on a non-null window is one to minimize now and restore after the answer.
  if (window && !(KIV_GetWindowFlags(window) & KIV_WINDOW_FULLSCREEN)) window = nullptr;
  if (window) KIV_MinimizeWindow(window);
  const auto pressed = askInMessageBox(window, message);
  const KIV_AssertState answer = pressed ? *pressed : askOnConsole();
  if (window) KIV_RestoreWindow(window);
  return answer;
}

}  // namespace

KIV_AssertState KIV_DefaultAssertionPrompt(const KIV_AssertData* data, void* /*userdata*/) {
  kiv::Formatted<256> message;
  message.print("Assertion failure at %s (%s:%d), triggered %u %s:\n  '%s'", data->function, data->file_name,
                data->line, data->trigger_count, data->trigger_count == 1 ? "time" : "times", data->condition);
  if (!message.valid()) return KIV_ASSERTSTATE_ABORT;
  KIV_AssertionPrint("\n\n%s\n\n", message.text());

  // Read after the message is logged, so a failure that the environment answers is reported too.
  const char* word = KIV_getenv("KIV_ASSERT");
  return word ? answerNamed(word) : askUser(message.text());
}
