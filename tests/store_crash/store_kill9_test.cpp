// kill -9 at random moments while a scripted player buys gem packs, special packs and chests (the
// chests with gems, through the shop's confirmation), many times over one profile and one local
// store. After every kill: SQLite finds the profile intact; every purchase the store was told was
// complete has its record in the profile; every purchase left pending is granted by the next start;
// and the profile's gems, gold and cards are exactly the starting amounts plus the recorded store
// purchases plus whole chests, each chest paid with its gems: nothing granted twice, nothing paid
// without its chest. The run count is MORROWFEN_STORE_CRASH_RUNS (default 100; `make crash-test`
// runs CRASH_RUNS), the seed of the kill moments and of the player MORROWFEN_CRASH_SEED (default 1).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

#include "../persistence/IntegrityOf.h"
#include "../persistence/TempDir.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "persistence/PrefsMgr.h"
#include "services/IAPConfig.h"
#include "services/IAPMgr.h"
#include "services/LocalStore.h"
#include "services/LocalStoreOverlay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/shop/PopupConfirmBuy.h"

using namespace TalvexFramework;

namespace {

long Setting(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// What the game tells the parent, one fixed-size record each.
struct Report {
    char kind;  // 'I' started (pending purchases delivered), 'F' a frame ended, 'A' a purchase answered complete
    char tx[65];
};

void Send(int fd, char kind, const std::string& tx = {}) {
    Report r{};
    r.kind = kind;
    std::strncpy(r.tx, tx.c_str(), sizeof r.tx - 1);
    if (::write(fd, &r, sizeof r) != sizeof r) ::_exit(3);
}

// Between the local store and the game: tells the parent of every purchase the game answered
// complete, before the store acknowledges it. A random kill rarely lands inside the few
// instructions between a purchase's steps, so one purchase in ten dies right after the store kept
// its receipt (paid, not granted), one in ten right after the game answered (granted and committed,
// not acknowledged) and one in ten right after the acknowledgement, before its frame ends.
class ReportingStore final : public IStoreService, public IStoreListener {
public:
    ReportingStore(LocalStore& store, int fd, uint32_t seed) : store_(store), fd_(fd), rng_(seed) {}
    void Initialize(IStoreListener& game, const std::vector<ProductDefinition>& products) override {
        game_ = &game;
        store_.Initialize(*this, products);
    }
    bool IsLocal() const override { return true; }
    void OnInitialized(IStoreController* c, IExtensionProvider* e) override { game_->OnInitialized(c, e); }
    void OnInitializeFailed(InitializationFailureReason r) override { game_->OnInitializeFailed(r); }
    void OnInitializeFailed(InitializationFailureReason r, const std::string& m) override { game_->OnInitializeFailed(r, m); }
    void OnPurchaseFailed(const StoreProduct& p, PurchaseFailureReason r) override { game_->OnPurchaseFailed(p, r); }
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& p) override {
        const int fate = std::uniform_int_distribution<int>(0, 9)(rng_);
        if (fate == 0) ::kill(::getpid(), SIGKILL);
        const auto result = game_->ProcessPurchase(p);
        if (fate == 1) ::kill(::getpid(), SIGKILL);
        if (result != PurchaseProcessingResult::Complete) return result;
        Send(fd_, 'A', p.transactionId);
        if (fate == 2) {
            // Acknowledged (the store forgets the receipt), and dead before the frame ends.
            store_.ConfirmPendingPurchase(p.transactionId);
            ::kill(::getpid(), SIGKILL);
        }
        return result;
    }

private:
    LocalStore& store_;
    int fd_;
    IStoreListener* game_ = nullptr;
    std::mt19937 rng_;
};

const std::string kProducts[] = {"com.morrowfen.packgem1", "com.morrowfen.packgem2", "com.morrowfen.specialpack1",
                                 "com.morrowfen.specialpack2", "com.morrowfen.specialpack3"};

// The game in a child: starts over the profile and the store as they are and plays on, buying,
// until it is killed.
[[noreturn]] void Game(const std::filesystem::path& dir, int fd, uint32_t seed) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    engine::SettingsStore profile(dir / "profile.db");
    LocalStore store(LocalStoreSettings{.dataFolder = dir});
    ReportingStore reporting(store, fd, seed);
    IAPMgr::SetStoreService(&reporting);
    GameHarness::Options o;
    o.store = &profile;
    o.seed = seed;
    GameHarness game(o);
    IAPMgr::SetStoreService(nullptr);
    Send(fd, 'I');
    std::mt19937 rng(seed);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Step();
            Send(fd, 'F');
        }
    };
    step(static_cast<int>(GameConfig::DelayEnterGame * 60) + 5);
    StaticVariable::currentTutStep = TutorialStep::None;
    IAPMgr& iap = *game.root().iAPMgr;
    for (;;) {
        const int action = std::uniform_int_distribution<int>(0, 9)(rng);
        if (action < 5) {
            iap.BuyProductID(kProducts[std::uniform_int_distribution<int>(0, 4)(rng)]);
            step(std::uniform_int_distribution<int>(0, 3)(rng));
            if (LocalStoreOverlay* sheet = store.overlay(); sheet && !sheet->answered()) {
                if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) sheet->Cancel();
                else sheet->Buy();
            }
        } else {
            // A chest for gems, as the shop's confirmation sells it.
            auto* confirm = ui::Popups().Show<Morrowfen::PopupConfirmBuy>(UIName::PopupConfirmBuy, CanvasType::CanvasPopupHome);
            if (confirm) {
                confirm->SetUIReward(ui::Data().GetDataPack("packChest1"), nullptr);
                step(std::uniform_int_distribution<int>(0, 2)(rng));
                confirm->bt_buy->Press();
            }
        }
        step(std::uniform_int_distribution<int>(1, 4)(rng));
        if (auto* claim = ui::Registry().popupClaimReward; claim && claim->isShown()) claim->bt_claim->Press();
    }
}

// Every key of the profile with its value as text.
std::map<std::string, std::string> ReadProfile(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? v : "";
            }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

int IntOf(const std::map<std::string, std::string>& p, const std::string& key) {
    const auto it = p.find(key);
    return it == p.end() ? 0 : std::stoi(it->second);
}

struct Holdings {
    int gems = 0, gold = 0, cards = 0;
};

Holdings HoldingsOf(const std::map<std::string, std::string>& p) {
    Holdings h{IntOf(p, "gem"), IntOf(p, "gold"), 0};
    for (const auto& [k, v] : p)
        if (k.rfind("Card_", 0) == 0) h.cards += std::stoi(v);
    return h;
}

// What each store product pays, from the shop table.
struct Pays {
    int gems = 0, gold = 0, cards = 0;
};

}  // namespace

TEST(StoreKillNine, EveryPurchaseCountsOnceAndEveryChestIsPaidForAcrossKills) {
    const long runs = Setting("MORROWFEN_STORE_CRASH_RUNS", 100);
    const uint32_t seed = static_cast<uint32_t>(Setting("MORROWFEN_CRASH_SEED", 1));
    std::mt19937 rng(seed);
    TempDir dir;
    const auto file = dir.path / "profile.db";

    // The shop table's contents of each store pack, and of the chest bought with gems.
    std::map<std::string, Pays> pays;
    int chestPrice = 0;
    {
        GameHarness tables;
        for (const auto& [pack, product] : IAPConfig::iapProducts) {
            const DataPackShop row = ui::Data().GetDataPack(IAPConfig::shopRows[pack]);
            const bool special = row.packType == PackShopType::PackSpecial;
            // SpecialPack1 has no random Epic: para2 is 0 in its row.
            pays[std::string(product.first)] = {row.rewardGem, special ? row.rewardGold : 0, special ? row.para1 + row.para2 : 0};
        }
        chestPrice = std::stoi(ui::Data().GetDataPack("packChest1").price);
    }
    // A chest "common_chest" pays 2-3 common characters of 3-6 cards, maybe one rare of 2-3, and
    // 100-300 gold.
    const int chestCardsMin = 6, chestCardsMax = 21, chestGoldMin = 100, chestGoldMax = 300;

    // A returning player with every character unlocked and gems to spend.
    {
        engine::SettingsStore store(file);
        engine::SettingsStore::SetDefault(&store);
        PrefsMgr::SetIsFirstPlay(false);
        PrefsMgr::SetIsRunTutorial(false);
        PrefsMgr::SetLevelCampain(100);
        PrefsMgr::SetGem(3000);
        PrefsMgr::SetGold(1000);
        store.Close();
        engine::SettingsStore::SetDefault(nullptr);
    }
    const Holdings start = HoldingsOf(ReadProfile(file));

    std::set<std::string> acknowledged;
    std::set<std::string> pendingAtKill;  // receipts kept when the last run died
    long purchases = 0, chests = 0;
    // How often a kill left a purchase paid but not acknowledged: before its grant was saved, and
    // after (the restart then acknowledges it without granting again).
    long paidNotGranted = 0, grantedNotAcknowledged = 0;
    const auto began = std::chrono::steady_clock::now();
    for (long run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int p[2];
        ASSERT_EQ(::pipe(p), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(p[0]);
            Game(dir.path, p[1], seed * 1000003u + static_cast<uint32_t>(run));
        }
        ::close(p[1]);
        // One kill in ten lands while the game starts (delivering pending purchases); the others
        // after a random number of frames of play.
        const int frames = std::uniform_int_distribution<int>(0, 9)(rng) == 0
                               ? 0
                               : std::uniform_int_distribution<int>(170, 400)(rng);
        bool started = false;
        Report r;
        auto take = [&](const Report& rep) {
            if (rep.kind == 'I') started = true;
            if (rep.kind == 'A') acknowledged.insert(rep.tx);
        };
        for (int seen = 0; seen < frames && ::read(p[0], &r, sizeof r) == sizeof r;) {
            take(r);
            seen += r.kind == 'F';
        }
        if (frames == 0) ::usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
        ::kill(pid, SIGKILL);
        while (::read(p[0], &r, sizeof r) == sizeof r) take(r);  // told before it died
        ::close(p[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << status;

        ASSERT_EQ(IntegrityOf(file), "ok");
        const auto profile = ReadProfile(file);
        // Nothing the store was told is complete is missing from the profile.
        for (const std::string& tx : acknowledged)
            ASSERT_TRUE(profile.contains(IAPMgr::TransactionKey(tx))) << "acknowledged but not recorded: " << tx;
        // A start that got going delivered every purchase left pending before it.
        if (started)
            for (const std::string& tx : pendingAtKill)
                ASSERT_TRUE(profile.contains(IAPMgr::TransactionKey(tx))) << "pending and never granted: " << tx;
        pendingAtKill.clear();
        for (const PurchaseReceipt& receipt : PurchaseReceipts(dir.path / LocalStore::kReceiptsFolder).All()) {
            pendingAtKill.insert(receipt.id);
            ++(profile.contains(IAPMgr::TransactionKey(receipt.id)) ? grantedNotAcknowledged : paidNotGranted);
        }

        // The ledger: the profile holds the start, the recorded purchases once each, and whole chests.
        Pays bought;
        purchases = 0;
        for (const auto& [key, product] : profile) {
            if (key.rfind("iapTx_", 0) != 0) continue;
            ASSERT_TRUE(pays.contains(product)) << key << " records " << product;
            bought.gems += pays[product].gems;
            bought.gold += pays[product].gold;
            bought.cards += pays[product].cards;
            ++purchases;
        }
        const Holdings now = HoldingsOf(profile);
        const int spent = start.gems + bought.gems - now.gems;
        ASSERT_GE(spent, 0) << "more gems than were ever granted";
        ASSERT_EQ(spent % chestPrice, 0) << "gems went down by something that is no whole number of chests";
        chests = spent / chestPrice;
        const int chestCards = now.cards - start.cards - bought.cards;
        const int chestGold = now.gold - start.gold - bought.gold;
        ASSERT_GE(chestCards, chests * chestCardsMin) << chests << " chests paid for, too few cards";
        ASSERT_LE(chestCards, chests * chestCardsMax) << chests << " chests paid for, too many cards";
        ASSERT_GE(chestGold, chests * chestGoldMin) << chests << " chests paid for, too little gold";
        ASSERT_LE(chestGold, chests * chestGoldMax) << chests << " chests paid for, too much gold";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("store kill -9: %ld runs, %ld store purchases and %ld chests kept; killed %ld times paid but not "
                "granted, %ld times granted but not acknowledged; %.1f s\n",
                runs, purchases, chests, paidNotGranted, grantedNotAcknowledged, seconds);
    EXPECT_GT(purchases, 0);
    EXPECT_GT(chests, 0);
}
