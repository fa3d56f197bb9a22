#include "online/DataSingletons.h"

#include "app/AppHooks.h"
#include "data/DBController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HttpClient.h"
#include "online/BookingController.h"
#include "online/ProfileController.h"
#include "online/TimeManager.h"

namespace quarzo {

void addDataSingletons(engine::GameObject& holder) {
    holder.addComponent<DBController>();
    holder.addComponent<TimeManager>();
    holder.addComponent<ProfileController>();
    holder.addComponent<BookingController>();
}

namespace {

// The HTTP client is a subsystem of the engine; installing it at start-up keeps a first request
// from a subsystem's own callback (a UI event) from adding a subsystem mid-iteration.
const AppSetupRegistrar kNetwork(kSetupNetwork, "http",
                                 [](engine::Engine& engine, const AppOptions&) {
                                     engine::HttpClient::of(engine);
                                 });

}  // namespace

}  // namespace quarzo
