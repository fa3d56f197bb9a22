#pragma once

#include <stdexcept>
#include <string>

namespace quarzo {

// A request refused before anything is stored; `status` is the HTTP status of the reply.
class RequestError : public std::runtime_error {
  public:
    RequestError(int status, const std::string& message)
        : std::runtime_error(message), _status(status) {}
    int status() const { return _status; }

  private:
    int _status;
};

}  // namespace quarzo
