/*
 * Stands in for the advertising platform while a test plays the platform's part by hand.
 * Initialization and load requests are only stored; the test answers them later, by index, and the
 * stored callback runs inside that answering call. A filled request hands the same advertisement
 * to the code under test and to the test, which then drives its earned, closed and failed steps.
 * The state is plain and unlocked, so calls belong on one thread.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/advertising_service.h"
#include "platform/crash_reporter.h"

namespace gf::test {

// A rewarded advertisement whose fate the test decides: Earn(), Close(), Fail().
class FakeRewardedAd : public RewardedAd {
public:
    explicit FakeRewardedAd(AdResponseInfo info) : info(std::move(info)) {}
    // Turns false for good after Show or Destroy, as no method resets either flag.
    bool CanShowAd() const override { return !shown && !destroyed; }
    void Destroy() override { destroyed = true; }
    const AdResponseInfo& GetResponseInfo() const override { return info; }
    void Show(std::function<void()> userEarnedReward) override {
        shown = true;
        ++showCount;
        // Stored before the opened event goes out, so a handler of that event can already call
        // Earn.
        reward = std::move(userEarnedReward);
        OnAdFullScreenContentOpened.Raise();
    }

    // Does nothing before Show. The callback is kept afterwards, so every further call grants the
    // reward again.
    void Earn() {
        if (reward) reward();
    }
    void Close() { OnAdFullScreenContentClosed.Raise(); }
    void Fail(const AdError& error) { OnAdFullScreenContentFailed.Raise(error); }

    AdResponseInfo info;
    bool shown = false;
    bool destroyed = false;
    int showCount = 0;
    std::function<void()> reward;
};

// Records requests and answers them when the test says so.
class FakeAdvertisingService : public AdvertisingService {
public:
    struct Request {
        std::string adUnitId;
        LoadCompleted completed;
        bool answered = false;
    };

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { mainThread = onMainThread; }
    // Keeps only the latest callback, while the counter shows how often initialization was asked
    // for.
    void Initialize(InitializationCompleted completed) override {
        ++initializeCalls;
        initialized = std::move(completed);
    }
    void LoadRewardedAd(const std::string& adUnitId, LoadCompleted completed) override {
        // Nothing removes entries, so a request's index is its place in the order of loading: the
        // first is 0.
        requests.push_back({adUnitId, std::move(completed)});
    }

    void FinishInitialization(std::vector<AdapterStatus> adapters = {{"Adapter", true, "ok"}}) {
        if (initialized) initialized(adapters);
    }
    static AdResponseInfo Info(const std::string& responseId) {
        AdResponseInfo info;
        info.responseId = responseId;
        info.mediationAdapterClassName = "Mediation";
        info.loadedAdapterResponseInfo =
            AdapterResponseInfo{"Loaded", 12, "source", "instance", "Source", "Instance", {}};
        return info;
    }
    // Answers request `index` with a fresh advertisement and returns it.
    std::shared_ptr<FakeRewardedAd> Fill(std::size_t index, const std::string& responseId = "response-1") {
        auto ad = std::make_shared<FakeRewardedAd>(Info(responseId));
        // Marked before the callback runs, so code reached from it already sees the request as
        // answered. An index out of range throws from at().
        requests.at(index).answered = true;
        requests.at(index).completed(ad, std::nullopt);
        return ad;
    }
    // A failure arrives as a null advertisement plus an error, the reverse of Fill.
    void FailLoad(std::size_t index, AdError error) {
        requests.at(index).answered = true;
        requests.at(index).completed(nullptr, LoadAdError{std::move(error), Info("failed")});
    }
    // Fills every request not yet answered; returns the advertisements by ad unit id.
    std::map<std::string, std::shared_ptr<FakeRewardedAd>> FillAll() {
        // Keyed by ad unit, so of two open requests for one unit the later wins: with requests 0
        // and 1 both are filled, but the map holds "response-1".
        std::map<std::string, std::shared_ptr<FakeRewardedAd>> out;
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (!requests[i].answered) out[requests[i].adUnitId] = Fill(i, "response-" + std::to_string(i));
        return out;
    }
    // Counts answered and open requests alike.
    std::size_t RequestsFor(const std::string& adUnitId) const {
        std::size_t n = 0;
        for (const Request& r : requests) n += r.adUnitId == adUnitId ? 1 : 0;
        return n;
    }

    bool mainThread = false;
    int initializeCalls = 0;
    InitializationCompleted initialized;
    std::vector<Request> requests;
};

class FakeCrashReporter : public CrashReporter {
public:
    void SetCustomKey(const std::string& key, const std::string& value) override { keys[key] = value; }
    std::map<std::string, std::string> keys;
};

}  // namespace gf::test
