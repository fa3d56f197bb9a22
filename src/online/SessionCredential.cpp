/*
 * Keeps one credential text and its change counter in a single static object.
 */
#include "online/SessionCredential.h"

#include <utility>

namespace quarzo {

namespace {

struct Held {
    std::string text;
    int generation = 0;
};

Held& held() {
    static Held value;
    return value;
}

}  // namespace

const std::string& SessionCredential::text() {
    return held().text;
}

void SessionCredential::set(std::string credential) {
    held().text = std::move(credential);
    // Rises on clearing too, and when the same text is set again.
    ++held().generation;
}

int SessionCredential::generation() {
    return held().generation;
}

}  // namespace quarzo
