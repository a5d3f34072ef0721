// A watcher on the application's thread that answers a window's showing or hiding, or the steps of the application's
// life, by destroying the window or by stopping video, while the call that posted the event still has work to do.
#include "KIV_render.h"
#include "fixture.h"

namespace kiv::test {
namespace {

struct Answer {
  const char* name;
  void (*answer)(KIV_Window* window);
};

struct Posting {
  const char* name;
  uint8_t event;
  KIV_WindowFlags flags;  // Of the window made first.
  // Returns the window, or what it made.
  KIV_Window* (*call)(KIV_Window* window);
  bool makes_its_own = false;
};

const Answer kAnswers[] = {
    {"Destroys", KIV_DestroyWindow},
    {"Quits", [](KIV_Window*) { KIV_Quit(); }},
};

const Posting kPostings[] = {
    {"Destroying", KIV_WINDOWEVENT_HIDDEN, 0, [](KIV_Window* window) { return KIV_DestroyWindow(window), window; }},
    {"Hiding", KIV_WINDOWEVENT_HIDDEN, 0, [](KIV_Window* window) { return KIV_HideWindow(window), window; }},
    {"Showing", KIV_WINDOWEVENT_SHOWN, KIV_WINDOW_HIDDEN,
     [](KIV_Window* window) { return KIV_ShowWindow(window), window; }},
    {"Creating", KIV_WINDOWEVENT_SHOWN, 0,
     [](KIV_Window*) {
       KIV_Window* made = KIV_CreateWindow("", 0, 0, 8, 8, 0);
       EXPECT_EQ(made, nullptr);
       return made;
     },
     true},
    // The GL drivers fail here, and the window is remade with the flags that it had.
    {"MakingARendererHides", KIV_WINDOWEVENT_HIDDEN, 0,
     [](KIV_Window* window) {
       EXPECT_EQ(KIV_CreateRenderer(window, -1, 0), nullptr);
       return window;
     }},
    {"MakingARendererShows", KIV_WINDOWEVENT_SHOWN, 0,
     [](KIV_Window* window) {
       EXPECT_EQ(KIV_CreateRenderer(window, -1, 0), nullptr);
       return window;
     }},
    {"StoppingVideo", KIV_WINDOWEVENT_HIDDEN, 0, [](KIV_Window* window) { return KIV_VideoQuit(), window; }},
    {"ResigningActive", KIV_WINDOWEVENT_MINIMIZED, 0,
     [](KIV_Window* window) { return KIV_OnApplicationWillResignActive(), window; }},
    {"BecomingActive", KIV_WINDOWEVENT_RESTORED, 0,
     [](KIV_Window* window) {
       KIV_OnApplicationWillResignActive();
       KIV_OnApplicationDidBecomeActive();
       return window;
     }},
};

struct Case {
  const Posting* posting;
  const Answer* answer;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Posting& posting : kPostings) {
    for (const Answer& answer : kAnswers) cases.push_back({&posting, &answer});
  }
  return cases;
}

class WindowAnswers : public VideoTest, public testing::WithParamInterface<Case> {};

TEST_P(WindowAnswers, LeaveTheCallNothingToUse) {
  const auto [posting, answer] = GetParam();
  struct Watch {
    const Case& what;
    int answered = 0;
  } watch{GetParam()};
  const auto watcher = [](void* data, KIV_Event* event) {
    auto& watched = *static_cast<Watch*>(data);
    if (event->type != KIV_WINDOWEVENT || event->window.event != watched.what.posting->event) return 0;
    if (watched.answered++ == 0) watched.what.answer->answer(KIV_GetWindowFromID(event->window.windowid));
    return 0;
  };
  KIV_Window* window = posting->makes_its_own ? nullptr : makeWindow(posting->flags);
  KIV_AddEventWatch(watcher, &watch);
  KIV_Window* used = posting->call(window);
  EXPECT_EQ(watch.answered, 1);
  EXPECT_FALSE(KIV_AnyWindowExists());
  KIV_DestroyWindow(used);  // Harmless now.
  KIV_DelEventWatch(watcher, &watch);
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowAnswers, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.posting->name) + info.param.answer->name;
                         });

using VideoStop = VideoTest;

TEST_F(VideoStop, CannotBeUndoneByTheWatchersOfItsLastEvents) {
  makeWindow();
  static std::vector<std::string> starts;
  const auto restart = [](void*, KIV_Event* event) {
    if (event->type != KIV_WINDOWEVENT || event->window.event != KIV_WINDOWEVENT_HIDDEN) return 0;
    starts.emplace_back(KIV_VideoInit(nullptr) < 0 ? KIV_GetError() : "started");
    return 0;
  };
  KIV_AddEventWatch(restart, nullptr);
  KIV_VideoQuit();
  KIV_DelEventWatch(restart, nullptr);
  EXPECT_EQ(starts, std::vector<std::string>{"Video cannot start while it stops"});
  EXPECT_EQ(KIV_CurrentVideoDevice(), nullptr);
}

}  // namespace
}  // namespace kiv::test
