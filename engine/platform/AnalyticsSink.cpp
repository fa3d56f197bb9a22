/*
 * Holds the one sink that analytics events go to and implements the sink that appends them to a
 * file as JSON lines. Each event is turned into text, written and flushed on its own, and a file
 * that cannot be opened turns the sink into one that drops events.
 */
#include "engine/platform/AnalyticsSink.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Created on first use, so there is a sink even before install has been called.
std::shared_ptr<AnalyticsSink>& installed() {
    static std::shared_ptr<AnalyticsSink> sink = std::make_shared<MemoryAnalyticsSink>();
    return sink;
}

std::string utcText(long long epochMillis) {
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds{epochMillis}};
    // Rounds down rather than towards zero, so times before 1970 fall on the right day: -1 ms
    // gives 1969-12-31T23:59:59.999Z.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> hms{t - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", int(ymd.year()),
                       unsigned(ymd.month()), unsigned(ymd.day()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count(), hms.subseconds().count());
}
}  // namespace

AnalyticsSink& AnalyticsSink::current() {
    return *installed();
}

void AnalyticsSink::install(std::shared_ptr<AnalyticsSink> sink) {
    // Null is ignored, which keeps current() free to dereference. Replacing a sink may destroy the
    // old one, so do not hold current()'s reference across an install.
    if (sink)
        installed() = std::move(sink);
}

struct JsonLinesAnalyticsSink::File {
    std::FILE* handle = nullptr;
    ~File() {
        if (handle)
            std::fclose(handle);
    }
};

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path)
    : file_(std::make_unique<File>()), path_(std::move(path)) {
    file_->handle = std::fopen(path_.c_str(), "a");
    if (!file_->handle)
        log("JsonLinesAnalyticsSink cannot open " + path_ + "; events are dropped");
}

// Defined here, where File is complete, as unique_ptr needs in order to delete it.
JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() = default;

std::string JsonLinesAnalyticsSink::toJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["time"] = utcText(event.epochMillis);
    line["name"] = event.name;
    if (event.parameters) {
        // Made an object explicitly, so an empty dictionary is written as {} and stays distinct
        // from null. A repeated key keeps its last value.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& entry : *event.parameters)
            std::visit([&](const auto& v) { params[entry.first] = v; }, entry.second);
        line["params"] = params;
    } else {
        line["params"] = nullptr;
    }
    // Replace invalid UTF-8 rather than throwing on a bad text from outside.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::customEvent(const AnalyticsEvent& event) {
    if (!file_->handle)
        return;
    const std::string text = toJsonLine(event);
    std::fputs(text.c_str(), file_->handle);
    std::fputc('\n', file_->handle);
    std::fflush(file_->handle);
}

}  // namespace engine
