/*
 * Simulates an ad network and keeps the record of which ads are on screen. A load's outcome is
 * decided when it is requested and waits in loads_ until its time; closes and clicks of a
 * full-screen ad go through posted_. beginFrame delivers both and then advances the full-screen
 * video. Banners are registered as raw pointers, and bannerChanged picks the one to display. The
 * presenter is optional: the state lives here with or without it.
 */
#include "engine/platform/AdService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdBanner.h"

namespace engine {

AdService::AdService(Engine& engine, AdSimulation simulation, std::uint32_t seed)
    : engine_(engine), simulation_(std::move(simulation)), random_(seed) {}

AdService::~AdService() = default;

AdService& AdService::of(Engine& engine) {
    if (auto* service = engine.subsystem<AdService>())
        return *service;
    return engine.addSubsystem<AdService>(engine);
}

void AdService::initialize(const std::string& appId) {
    if (initialized_) {
        logf("AdService.initialize again with {}: already initialised", appId);
        return;
    }
    initialized_ = true;
    appId_ = appId;
    logf("AdService.initialize {} (simulated network, mode {})", appId, simulation_.mode);
}

// A presenter attached in mid-run is told at once what is already on screen, from the stored slot
// and view.
void AdService::setPresenter(AdPresenter* presenter) {
    presenter_ = presenter;
    if (!presenter_)
        return;
    if (bannerShown_)
        presenter_->showBanner(bannerSlot_);
    if (fullScreen_)
        presenter_->showFullScreen(fullScreen_->view);
}

double AdService::now() const {
    return engine_.time().unscaledTime;
}

double AdService::uniform(double lower, double upper) {
    // The standard distribution needs lower <= upper. Equal bounds also return without advancing
    // the random sequence.
    if (upper <= lower)
        return lower;
    return std::uniform_real_distribution<double>(lower, upper)(random_);
}

// Network failure is drawn first, so the fill rate applies only to the loads that remain. With
// networkErrorRate 0.3 and fillRate 0.7, 30% fail on the network, 0.7 * 0.3 = 21% get no fill and
// 49% are filled.
std::optional<AdError> AdService::decideLoad(const std::string& adUnitId) {
    if (!initialized_)
        return AdError{AdError::INTERNAL_ERROR, "The ad service is not initialised."};
    if (adUnitId.empty())
        return AdError{AdError::INVALID_REQUEST, "Invalid request: no ad unit id."};
    if (uniform(0.0, 1.0) < simulation_.networkErrorRate)
        return AdError{AdError::NETWORK_ERROR, "Network error."};
    if (uniform(0.0, 1.0) >= simulation_.fillRate)
        return AdError{AdError::NO_FILL, "No fill."};
    return std::nullopt;
}

void AdService::requestLoad(AdFormat format, const std::string& adUnitId, const AdRequest&,
                            std::function<void(std::optional<AdError>)> done) {
    // The format is the array index, so a new AdFormat value needs a larger loadCounts_.
    ++loadCounts_[static_cast<int>(format)];
    PendingLoad load;
    load.outcome = decideLoad(adUnitId);
    // A request the network never sees is refused at once (on the next frame).
    const bool reachedNetwork = !load.outcome || load.outcome->code >= AdError::NETWORK_ERROR;
    // The test above relies on the order of the codes: 0 and 1 are refusals that are due now, 2
    // and 3 are answers that wait out a latency.
    load.due =
        now() + (reachedNetwork ? uniform(simulation_.minLatency, simulation_.maxLatency) : 0.0);
    load.done = std::move(done);
    loads_.push_back(std::move(load));
}

void AdService::loadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                       std::weak_ptr<void> owner, bool& loading, bool& loaded,
                       const AdEvent<>& loadedEvent, const AdEvent<const AdError&>& failedEvent,
                       std::function<void()> onFilled) {
    // Set before the request, so the ad's own guard turns down a second load at once.
    loading = true;
    // The flags and events are members of `owner`: touched only while it is alive.
    requestLoad(format, adUnitId, request,
                [owner = std::move(owner), &loading, &loaded, &loadedEvent, &failedEvent,
                 onFilled = std::move(onFilled)](std::optional<AdError> error) {
                    // Holding the owner until the end keeps the flags and events valid even if a
                    // listener drops the last other reference.
                    auto alive = owner.lock();
                    if (!alive)
                        return;
                    // Cleared before either event is raised, so a failure listener can start the
                    // next load straight away.
                    loading = false;
                    if (error) {
                        failedEvent.raise(*error);
                        return;
                    }
                    loaded = true;
                    if (onFilled)
                        onFilled();
                    loadedEvent.raise();
                });
}

void AdService::post(std::function<void()> event) {
    // Empty functions are dropped here, so callers can post optional callbacks unchecked; a
    // rewarded ad, for one, sets no onClick.
    if (event)
        posted_.push_back(std::move(event));
}

bool AdService::showFails() {
    return uniform(0.0, 1.0) < simulation_.showFailureRate;
}

bool AdService::presentFullScreen(AdFullScreen view, FullScreenCallbacks callbacks) {
    if (fullScreen_)
        return false;
    fullScreen_ = ActiveFullScreen{std::move(view), std::move(callbacks)};
    if (presenter_)
        presenter_->showFullScreen(fullScreen_->view);
    return true;
}

void AdService::closeFullScreen() {
    if (!fullScreen_)
        return;
    // Taken out first, because the reset destroys the callbacks. onReward goes with them, so
    // closing before the end pays nothing. By the time onClosed runs, the slot is free for another
    // ad.
    auto onClosed = std::move(fullScreen_->callbacks.onClosed);
    fullScreen_.reset();
    if (presenter_)
        presenter_->hideFullScreen();
    post(std::move(onClosed));
}

void AdService::clickFullScreen() {
    if (fullScreen_)
        post(fullScreen_->callbacks.onClick);
}

void AdService::clickBanner() {
    for (AdBanner* banner : banners_)
        if (banner == bannerOnScreen_) {
            // Returning right after the call means that a change to banners_ during the click
            // cannot disturb this loop.
            banner->clicked();
            return;
        }
}

void AdService::addBanner(AdBanner& banner) {
    banners_.push_back(&banner);
}

void AdService::removeBanner(AdBanner& banner) {
    banners_.erase(std::remove(banners_.begin(), banners_.end(), &banner), banners_.end());
    // Choosing again after the erase lets the next newest banner take over and replaces the
    // pointer to the removed one.
    bannerChanged();
}

void AdService::bannerChanged() {
    // The newest banner that has loaded and was asked to show is the one on screen.
    const AdBanner* chosen = nullptr;
    // New banners are appended, so the walk goes backwards. With A, B and C added in that order, C
    // still loading and A and B both ready and visible, B is chosen.
    for (auto it = banners_.rbegin(); it != banners_.rend() && !chosen; ++it)
        if ((*it)->isLoaded() && (*it)->isVisible())
            chosen = *it;
    if (!chosen) {
        bannerOnScreen_ = nullptr;
        if (bannerShown_) {
            bannerShown_ = false;
            if (presenter_)
                presenter_->hideBanner();
        }
        return;
    }
    if (bannerShown_ && chosen == bannerOnScreen_)
        return;
    bannerOnScreen_ = chosen;
    bannerShown_ = true;
    // Copied out of the banner, so the slot can be shown again to a new presenter without asking
    // the banner.
    bannerSlot_ = AdBannerSlot{chosen->adUnitId(), chosen->size(), chosen->position()};
    if (presenter_)
        presenter_->showBanner(bannerSlot_);
}

void AdService::beginFrame() {
    std::vector<std::function<void()>> events;
    // Swapping first means that an event posted by a handler lands in the emptied queue and runs
    // next frame, and that the loop's vector does not change under it.
    events.swap(posted_);
    for (auto& event : events)
        event();

    const double t = now();
    // Due loads are moved out before any of them is delivered: a handler may request another load,
    // which would invalidate iterators into loads_.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due <= t) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    // Delivery follows due time, not request order; loads due at the same moment keep the order in
    // which they were requested.
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingLoad& a, const PendingLoad& b) { return a.due < b.due; });
    for (PendingLoad& load : due)
        load.done(load.outcome);

    // Checked after the events above, since their handlers may have opened or closed an ad.
    if (fullScreen_) {
        AdFullScreen& view = fullScreen_->view;
        view.elapsed += engine_.time().unscaledDeltaTime;
        if (view.kind == AdFullScreen::Kind::Rewarded && !view.rewardEarned &&
            view.elapsed >= view.videoSeconds) {
            // Set before the callback, so a view pays once. A 5 second video with frames of 0.5
            // seconds pays on the tenth.
            view.rewardEarned = true;
            // Calls a copy, because a listener may close the ad and so destroy the stored function
            // while it is running.
            if (auto onReward = fullScreen_->callbacks.onReward)
                onReward(AdReward{});
        }
    }
}

}  // namespace engine
