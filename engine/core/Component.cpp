/*
 * Links a component to the engine through its object, passing on changes of the enabled flag and
 * deferred tasks. The object pointer is null until GameObject::attach sets it: the enabling, task
 * and state calls cope with that, while transform and engine need an attached component. The
 * engine in turn calls back into the component's lifecycle methods.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    endLife();
    // current() would throw with no engine alive, and an exception leaving a destructor ends the
    // program.
    if (Engine* e = Engine::currentOrNull())
        e->tasks().cancelOwner(*this);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

Engine& Component::engine() const {
    return gameObject_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the engine is called, because activate reads enabled_ to decide on onEnable.
    // Without an object the flag just waits for attach.
    enabled_ = enabled;
    if (!gameObject_)
        return;
    if (enabled)
        gameObject_->engine().activate(*this);
    else
        gameObject_->engine().deactivate(*this, false);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyRequested_;
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Log lines name the class alone, not its namespace.
    if (auto pos = name.rfind("::"); pos != std::string::npos)
        name = name.substr(pos + 2);
    return name;
}

void Component::startTask(Task task) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyRequested_) {
        logf("{}.startTask refused: its object {} is inactive", typeName(),
             gameObject_ ? gameObject_->name() : std::string("(none)"));
        return;
    }
    gameObject_->engine().tasks().start(*this, std::move(task));
}

void Component::stopAllTasks() {
    if (gameObject_)
        gameObject_->engine().tasks().cancelOwner(*this);
}

void Component::onMessage(std::string name, std::function<void()> handler) {
    messages_.emplace_back(std::move(name), std::move(handler));
}

}  // namespace engine
