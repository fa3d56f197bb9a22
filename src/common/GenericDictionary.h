#pragma once
#include <any>
#include <map>
#include <stdexcept>
#include <string>

namespace quarzo {

// The parameter bag of a notification: string keys, values of any type.
class GenericDictionary {
  public:
    // Fails (std::invalid_argument) when the key is already present.
    template <typename T>
    void Add(const std::string& key, T value) {
        if (!_dict.emplace(key, std::any(std::move(value))).second)
            throw std::invalid_argument("GenericDictionary.Add duplicate key \"" + key + "\"");
    }

    // Fails (std::out_of_range) for a missing key and (std::bad_any_cast) for another type.
    template <typename T>
    T GetValue(const std::string& key) const {
        auto it = _dict.find(key);
        if (it == _dict.end())
            throw std::out_of_range("GenericDictionary.GetValue missing key \"" + key + "\"");
        return std::any_cast<T>(it->second);
    }

    bool ContainsKey(const std::string& key) const { return _dict.count(key) != 0; }
    size_t Count() const { return _dict.size(); }

  private:
    std::map<std::string, std::any> _dict;
};

}  // namespace quarzo
