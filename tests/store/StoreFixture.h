// A started root whose purchase service is a local store over a temporary folder (or a scripted
// fake store), the log of the run, and what the store tests read off the profile and the screens.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../persistence/TempDir.h"
#include "QuietLog.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "persistence/PrefsMgr.h"
#include "services/IAPMgr.h"
#include "services/LocalStore.h"
#include "services/LocalStoreOverlay.h"
#include "ui/ScreenPreview.h"

namespace store_test {

using namespace TalvexFramework;

inline const std::string kGem1 = "com.morrowfen.packgem1";
inline const std::string kSpecial1 = "com.morrowfen.specialpack1";
inline const std::string kSpecial2 = "com.morrowfen.specialpack2";
inline const std::string kSpecial3 = "com.morrowfen.specialpack3";

class LogLines {
public:
    LogLines() {
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() { InstallQuietLog(); }
    int Count(std::string_view line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A store that delivers what the test tells it and remembers, for each delivery, the answer and
// what the profile held at the moment of the answer.
class ScriptedStore final : public IStoreService, public IStoreController, public IExtensionProvider {
public:
    struct Answer {
        PurchaseProcessingResult result;
        bool profileCommitted;  // no writes pending when the answer came
        int gems;
        bool recorded;
    };
    void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) override {
        listener_ = &listener;
        for (const auto& d : products) products_.push_back({d.id, "$1.00", true});
        listener.OnInitialized(this, this);
    }
    bool IsLocal() const override { return false; }
    const StoreProduct* WithID(const std::string& id) const override {
        for (const auto& p : products_)
            if (p.id == id) return &p;
        return nullptr;
    }
    void InitiatePurchase(const std::string& id) override { started.push_back(id); }
    void ConfirmPendingPurchase(const std::string& tx) override { confirmed.push_back(tx); }
    std::vector<StorePurchase> PendingPurchases() const override { return {}; }

    PurchaseProcessingResult Deliver(const std::string& tx, const std::string& product) {
        const auto result = listener_->ProcessPurchase({tx, product, "{}"});
        auto& store = engine::SettingsStore::Default();
        answers.push_back({result, !store.HasPendingWrites(), PrefsMgr::Gem(), store.HasKey(IAPMgr::TransactionKey(tx))});
        return result;
    }

    std::vector<std::string> started, confirmed;
    std::vector<Answer> answers;

private:
    IStoreListener* listener_ = nullptr;
    std::vector<StoreProduct> products_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A root started over `service` (installed for its construction only), past the loading phase
// and on the home screen, on the sample profile.
class StoreGame {
public:
    explicit StoreGame(IStoreService& service, engine::SettingsStore* store = nullptr) {
        IAPMgr::SetStoreService(&service);
        GameHarness::Options o;
        o.store = store;
        game = std::make_unique<GameHarness>(o);
        IAPMgr::SetStoreService(nullptr);
        game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
        StaticVariable::currentTutStep = TutorialStep::None;
    }
    IAPMgr& iap() { return *game->root().iAPMgr; }
    std::unique_ptr<GameHarness> game;
};

}  // namespace store_test
