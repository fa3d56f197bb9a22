#pragma once

namespace quarzo {

// Whether the player still has to learn the swipe. A player has learned it with the first clean
// shot of any game; that is kept in the preference store, so the lesson (the ghost finger and
// the advice on the loading screen and in the count-down) never comes back, also after a restart.
class SwipeLesson {
  public:
    // 1 once the first clean shot has gone in; missing before.
    static constexpr const char* kLearnedKey = "Swipe_Learned";
    // What the ghost finger shows, in words. The break sits at the dash so that neither the
    // loading screen's hint nor the count-down's line leaves a word on a line of its own.
    static constexpr const char* kAdvice =
        "Swipe up from the middle ball \xE2\x80\x94\na short, straight flick";

    static bool learned();
    // Stores the lesson as learned; later calls change nothing.
    static void markLearned();
};

}  // namespace quarzo
