#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

namespace quarzo {

class GenericDictionary;

// An observer of the notification center: a receiver bound to one of its handler methods.
// Two observers are equal when receiver and handler are the same, even if made separately, so a
// component unregisters with a fresh DelegateNoti of its own handler.
class DelegateNoti {
  public:
    template <typename Receiver>
    DelegateNoti(Receiver* receiver, void (Receiver::*handler)(GenericDictionary*))
        : receiver_(receiver),
          call_([receiver, handler](GenericDictionary* param) { (receiver->*handler)(param); }) {
        // The member pointer's bytes and the class name identify the handler.
        handlerKey_.assign(reinterpret_cast<const char*>(&handler), sizeof(handler));
        handlerKey_ += typeid(Receiver).name();
    }

    void operator()(GenericDictionary* param) const { call_(param); }
    bool operator==(const DelegateNoti& other) const {
        return receiver_ == other.receiver_ && handlerKey_ == other.handlerKey_;
    }
    const void* receiver() const { return receiver_; }

  private:
    const void* receiver_;
    std::string handlerKey_;
    std::function<void(GenericDictionary*)> call_;
};

}  // namespace quarzo
