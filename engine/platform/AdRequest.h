#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What an ad load asks the network for: targeting keywords, the child-directed treatment tag
// and key/value extras. Built with AdRequest::Builder, as mobile ad SDKs do.
class AdRequest {
  public:
    class Builder;

    const std::vector<std::string>& keywords() const { return keywords_; }
    bool childDirected() const { return childDirected_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }

  private:
    std::vector<std::string> keywords_;
    bool childDirected_ = false;
    std::map<std::string, std::string> extras_;
};

class AdRequest::Builder {
  public:
    Builder& addKeyword(std::string keyword) {
        request_.keywords_.push_back(std::move(keyword));
        return *this;
    }
    Builder& tagForChildDirectedTreatment(bool childDirected) {
        request_.childDirected_ = childDirected;
        return *this;
    }
    Builder& addExtra(std::string key, std::string value) {
        request_.extras_[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

}  // namespace engine
