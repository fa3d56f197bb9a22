#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// Adds the persistent singletons of the local store and its sync to `holder`, in the order they
// must wake: DBController (opens the database), TimeManager (first "/time" request),
// ProfileController (opens the store on its first frame, then logs in), BookingController,
// RankController (the leaderboards, fetched when a screen asks).
void addDataSingletons(engine::GameObject& holder);

}  // namespace quarzo
