/*
 * Puts the five persistent components on one object, so a duplicate that destroys its object takes
 * all five with it, and fixes the order they are added in.
 */
#include "online/DataSingletons.h"

#include "data/DBController.h"
#include "engine/core/GameObject.h"
#include "online/BookingController.h"
#include "online/ProfileController.h"
#include "online/RankController.h"
#include "online/TimeManager.h"

namespace quarzo {

void addDataSingletons(engine::GameObject& holder) {
    holder.addComponent<DBController>();
    holder.addComponent<TimeManager>();
    holder.addComponent<ProfileController>();
    holder.addComponent<BookingController>();
    holder.addComponent<RankController>();
}

}  // namespace quarzo
