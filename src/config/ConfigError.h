#pragma once
#include <stdexcept>
#include <string>

namespace quarzo {

// A configuration file of the app that is missing or not in its expected layout. The message
// names the resource and what is wrong, for the line that stops start-up.
class ConfigError : public std::runtime_error {
  public:
    ConfigError(const std::string& resource, const std::string& problem);

    const std::string& resource() const { return resource_; }
    // The message of the most recent ConfigError of the run (empty when none happened); the
    // start-up check reports it after the engine has logged and swallowed the exception.
    static const std::string& lastMessage();

  private:
    std::string resource_;
};

}  // namespace quarzo
