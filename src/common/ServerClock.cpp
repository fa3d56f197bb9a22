/*
 * Holds one replaceable time source in a function-local static; now() calls it, or gives the Unix
 * epoch while it is empty.
 */
#include "common/ServerClock.h"

#include <utility>

namespace quarzo {

namespace {
ServerClock::Source& source() {
    static ServerClock::Source current;
    return current;
}
}  // namespace

DateTime ServerClock::now() {
    return source() ? source()() : DateTime::fromTicks(DateTime::UNIX_EPOCH_TICKS);
}

void ServerClock::setSource(Source s) {
    source() = std::move(s);
}

}  // namespace quarzo
