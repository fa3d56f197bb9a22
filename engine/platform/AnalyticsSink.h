#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One value of an analytics event: a text or an integer.
using AnalyticsValue = std::variant<std::string, long long>;
// Keys in the order they were added.
using AnalyticsDictionary = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    long long epochMillis = 0;
    std::string name;
    std::optional<AnalyticsDictionary> parameters;  // none: the event carries no dictionary
};

// Where analytics events go. Delivery, batching and storage are the sink's business.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void customEvent(const AnalyticsEvent& event) = 0;

    // The process-wide sink; a memory sink until start-up installs another.
    static AnalyticsSink& current();
    static void install(std::shared_ptr<AnalyticsSink> sink);
};

// Keeps events in memory (tests, headless runs without a data directory).
class MemoryAnalyticsSink : public AnalyticsSink {
  public:
    void customEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

// Appends one JSON line per event: {"time":"...","name":"...","params":{...} or null}.
class JsonLinesAnalyticsSink : public AnalyticsSink {
  public:
    explicit JsonLinesAnalyticsSink(std::string path);
    ~JsonLinesAnalyticsSink() override;
    void customEvent(const AnalyticsEvent& event) override;
    // The line written for an event (time as UTC "yyyy-MM-ddTHH:mm:ss.mmmZ").
    static std::string toJsonLine(const AnalyticsEvent& event);

  private:
    struct File;
    std::unique_ptr<File> file_;
    std::string path_;
};

}  // namespace engine
