/*
 * Keeps the lesson's state as one stored number: 1 means learned, anything else or no entry means
 * not yet.
 */
#include "game/SwipeLesson.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace quarzo {

bool SwipeLesson::learned() {
    return engine::Preferences::getInt(kLearnedKey, 0) == 1;
}

void SwipeLesson::markLearned() {
    if (learned())
        return;
    engine::Preferences::setInt(kLearnedKey, 1);
    engine::log("SwipeLesson.markLearned: the first clean shot, the swipe lesson ends");
}

}  // namespace quarzo
