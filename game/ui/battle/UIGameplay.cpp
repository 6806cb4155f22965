/*
 * Runs the player's side of a battle on screen: an energy meter that refills over time, up to one
 * card per box, and the summons that playing a card triggers. Each showing rebuilds the cards from
 * the current team and starts the refill coroutine. Energy changes go through SetTotalEnergy,
 * which lights meter cells and locks or unlocks cards. A click pays from the progress value,
 * starts that card's cooldown sweep, then asks the battle manager to spawn. The end of the battle
 * sets isEndGame_, which blocks further plays until the next showing.
 */
#include "ui/battle/UIGameplay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "data/DataRecords.h"
#include "data/GameDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "pool/SimplePool.h"
#include "ui/battle/BattleSpeed.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/battle/PopupPause.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// The conversions between progress and energy below use a literal 10, so a meter of another size
// needs those changed along with this.
constexpr int kEnergyCells = 10;
// Spelled as the animator states are. Correcting it here alone makes GetAllComponents throw for
// every meter cell.
constexpr const char* kHighLight = "hightLight";

engine::Color ToColor(const ColorRGBA& c) { return {c.r, c.g, c.b, c.a}; }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The card picture of a character; none (and a log line) when its file is missing.
engine::SpriteRef Portrait(const ModelDataCharacter& data) {
    const TalvexFramework::SpriteRef& icon = data.spriteIcon;
    if (icon.empty()) return nullptr;
    // A picture that fails to load costs only that picture; without the catch, the exception would
    // leave LoadUITeam with the remaining boxes not set up.
    try {
        return icon.subSprite.empty() ? engine::Sprites::Load(icon.path) : engine::Sprites::LoadSubSprite(icon.path, icon.subSprite);
    } catch (const std::exception& e) {
        engine::LogError(std::string("battle HUD: ") + e.what());
        return nullptr;
    }
}

// The pause popup while it is up.
PopupPause* ShowingPause() {
    // The active check comes first, so the pool is asked for an instance only while the popup is
    // up.
    PopupMgr& popups = ui::Popups();
    if (!popups.CheckPopupActive(UIName::PopupPause)) return nullptr;
    engine::Node* root = SimplePool::GetLastActiveobj(popups.uiPrefabs.at(UIName::PopupPause).uiPrefab);
    return root ? root->GetComponent<PopupPause>() : nullptr;
}

void SetShown(engine::Image* img, bool on) { img->node()->SetActive(on); }
// Reads the node's own flag, not its parents', so the answer stays the same while the whole HUD is
// hidden.
bool IsShown(const engine::Image* img) { return img->node()->activeSelf(); }

}  // namespace

// --- creation ---

void UIGameplay::GetAllComponents() {
    trContainTeam = BindNode("containCards");
    cardsTeam.clear();
    for (size_t i = 0; i < trContainTeam->childCount(); ++i)
        cardsTeam.push_back(std::make_unique<ModelCardGameplay>(Bind(), trContainTeam->GetChild(i)));
    // Extra boxes are accepted, fewer than six are not. The throw is caught in BaseUI::Awake,
    // which leaves the screen inert instead of half bound.
    if (cardsTeam.size() < 6)
        throw UIBindError(templatePath(), "containCards", "6 card boxes", "has " + std::to_string(cardsTeam.size()));
    txtCntEnergy = Bind<engine::Text>("txt_countEnergy");
    imgFillOverlay = Bind<engine::Image>("fillEnergyOverlay");
    goLightFullBar = BindNode("fullBarLight");
    trContainEnergyBar = BindNode("energyBar");
    energyCells.clear();
    for (size_t i = 0; i < trContainEnergyBar->childCount(); ++i) {
        auto* cell = Bind().Under(trContainEnergyBar->GetChild(i)).Get<engine::Animator>("");
        // Checked at binding, so a cell without the state is reported at creation and not when the
        // energy first reaches it.
        if (!cell->HasState(kHighLight))
            throw UIBindError(templatePath(), "energyBar/" + cell->node()->name(), "an animator state \"hightLight\"", "is missing");
        energyCells.push_back(cell);
    }
    // Must match exactly, unlike the card boxes: cell i stands for energy i + 1, and 10 is the
    // full meter.
    if (energyCells.size() != kEnergyCells)
        throw UIBindError(templatePath(), "energyBar", "10 meter cells", "has " + std::to_string(energyCells.size()));
    playerStatus = std::make_unique<ModelUIPlayer>(Bind(), BindNode("towerPlayerStatus"));
    opponentStatus = std::make_unique<ModelUIPlayer>(Bind(), BindNode("towerOpponentStatus"));
    bt_pause = Bind<engine::Button>("bt_pause");
    btSpeed = Bind<engine::Button>("bt_speed");
    imgSpeed = Bind<engine::Image>("bt_speed");
    spriteSpeedX1_ = engine::Sprites::LoadNamed("UI/hud/speed_x1");
    spriteSpeedX2_ = engine::Sprites::LoadNamed("UI/hud/speed_x2");
}

void UIGameplay::SetUIEvents() {
    OnClick(bt_pause, [this] { OnClickPause(); });
    OnClick(btSpeed, [this] { OnClickSpeed(); });
}

void UIGameplay::AddDelegateEvent() {
    GameEvents& ev = ui::Events();
    Listen(ev.onHealthChange.Subscribe([this](bool isPlayerSide, float percent) { OnHealthChange(isPlayerSide, percent); }));
    Listen(ev.onEndGame.Subscribe([this](bool isVictory) { OnEndGame(isVictory); }));
    // After the default listener (time scale 1): a resumed battle runs at the chosen speed again.
    Listen(ev.onResumeGame.Subscribe([this] {
        if (isShown() && !isEndGame_) BattleSpeed::Apply();
    }));
}

// Awake calls this after binding has succeeded, so a HUD that failed to bind does not register
// itself here.
void UIGameplay::OnCreated() { ui::Registry().uiGameplay = this; }

// --- one battle ---

void UIGameplay::OnShown() {
    // Cleared before the rest, because CanPlay, the sweep's completion and the resume listener all
    // refuse to act while it is set. LoadUITeam comes before the refill, which looks at which
    // boxes are active.
    isEndGame_ = false;
    LoadUITeam();
    // The handle is kept so that OnEndGame can stop the refill.
    refill_ = StartCoroutine(ieAutoFillEnergy());
    playerStatus->ResetHealth(1.f);
    opponentStatus->ResetHealth(1.f);
    // OnEndGame turned both buttons off, and the same HUD object can be shown again for the next
    // battle.
    bt_pause->SetInteractable(true);
    btSpeed->SetInteractable(true);
    ShowSpeed();
    BattleSpeed::Apply();
    // The battle's FullEnergy skill fills this meter while the HUD is up.
    engine::Weak<UIGameplay> self(this);
    battle::Services().fillPlayerEnergy = [self](int energy) {
        if (UIGameplay* hud = self.Get(); hud && hud->isShown()) hud->FillEnergyBar(energy);
    };
}

void UIGameplay::OnHidden() {
    // Undoes what OnShown set up outside this screen: the energy hook and the chosen battle speed.
    battle::Services().fillPlayerEnergy = nullptr;
    BattleSpeed::Reset();
}

// Called from BaseUI::Start rather than on each OnShown, after the cards have been loaded.
void UIGameplay::OnFirstFrame() {
    if (StaticVariable::currentTutStep == TutorialStep::SpawnFirstCharacter) ShowTutorialOnFirstCard();
}

void UIGameplay::ShowTutorialOnFirstCard() {
    // Without the overlay nobody could unfreeze the battle: it runs on untutored.
    if (!ui::PointTutorialAfter(0.1f, trContainTeam->GetChild(0))) {
        engine::LogWarning("battle HUD: no tutorial overlay to point at the first card; the battle runs on");
        return;
    }
    // Frozen only once the overlay has accepted the request, since the early return above must
    // leave time running.
    engine::Time::SetTimeScale(0.f);
}

void UIGameplay::LoadUITeam() {
    // The entries are raw pointers to boxes owned by cardsTeam, which is filled once at binding,
    // so they stay valid from battle to battle.
    cardsActive.clear();
    const auto team = PrefsMgr::GetCurrentTeam();
    const DataCharacterMgr& characters = *ui::Data().dataCharacterMgr;
    for (size_t i = 0; i < cardsTeam.size(); ++i) {
        ModelCardGameplay& card = *cardsTeam[i];
        // A sweep of the last battle must not light this box in the new one.
        card.sweep.Kill(false);
        engine::Tweens::Kill(card.imgOverlayFill);
        engine::Tweens::Kill(card.trContain);
        card.trContain->SetLocalScale(glm::vec3(1.f));
        // Dropped before the empty-slot exit below, so a box left empty keeps no click handler
        // from the previous team.
        card.onClick.Reset();
        card.isCooldowing = false;
        const CharacterID id = i < team.size() ? team[i] : CharacterID::None;
        const ModelDataCharacter* data = id == CharacterID::None ? nullptr : characters.FindCharacter(id);
        // Levels are 0-based and a negative one means not owned. An empty slot gets -1 and is
        // hidden without the warning.
        const int level = id == CharacterID::None ? -1 : PrefsMgr::GetLevelCharacter(id);
        if (id != CharacterID::None && (!data || level < 0)) {
            // Only a damaged or edited profile puts an unowned card in a team: it would summon a
            // level that has no stats.
            engine::LogWarning("battle HUD: team slot " + std::to_string(i) + " holds " + std::string(EnumName(id)) +
                               (data ? ", which is not owned" : ", which has no data") + "; the slot is left empty");
        }
        if (!data || level < 0) {
            card.trContain->SetActive(false);
            continue;
        }
        cardsActive.emplace_back(&card, id);
        card.trContain->SetActive(true);
        card.energyCost = data->EnergyCost;
        card.cooldown = static_cast<float>(data->Cooldown);
        card.imgCharacter->SetSprite(Portrait(*data));
        card.imgFrame->SetColor(ToColor(GameConfig::dictColorRarityCharacter[data->Rarity]));
        card.imgMask->SetColor(ToColor(GameConfig::dictColorRarityInside[data->Rarity]));
        card.imgRarity->SetSprite(engine::Sprites::LoadNamed("UI/rarity_" + Lower(EnumName(data->Rarity))));
        card.txtEnergy->SetText(std::to_string(data->EnergyCost));
        const int cap = characters.GetMaxUpgradeCharacter(data->Rarity);
        // The last level is cap - 1. With a cap of 5, level 3 reads "Level 4" and level 4 reads
        // "MAX".
        card.txtLevel->SetText(level < cap - 1 ? "Level " + std::to_string(level + 1) : "MAX");
        SetShown(card.imgOverlayFixed, false);
        SetShown(card.imgOverlayFill, false);
        card.btCard->SetInteractable(true);
        const int index = static_cast<int>(i);
        // The level is looked up at the click, not captured here. The index is the box's place in
        // cardsTeam, which differs from its place in cardsActive when an earlier slot is empty.
        card.onClick = card.btCard->onClick.Subscribe([this, id, index] { OnClickCard(id, PrefsMgr::GetLevelCharacter(id), index); });
    }
}

// --- energy ---

engine::Routine UIGameplay::ieAutoFillEnergy() {
    // The battle starts with a full meter and every shown card playable.
    currentEnergy = 10;
    currentFillProgress = 1.f;
    // currentEnergy is already 10, so this call sees no change: it writes the number but plays no
    // cell and touches no card or glow. That is why the glow and the cards are set directly here.
    SetTotalEnergy(10);
    imgFillOverlay->SetFillAmount(0.f);
    // Full from the first frame, so glowing (the last battle may have ended with the glow off).
    goLightFullBar->SetActive(true);
    for (auto& card : cardsTeam) {
        if (!card->trContain->activeSelf()) continue;
        SetShown(card->imgOverlayFixed, false);
        card->btCard->SetInteractable(true);
        card->isCooldowing = false;
    }
    for (;;) {
        // Refilling stops once the progress has passed 1. At speed 1 it gains 0.1 per second of
        // game time, which is one energy a second and ten seconds for an empty meter.
        if (currentFillProgress <= 1.f) {
            const GamePlayMgr* gm = ui::Gameplay();
            const float speed = gm ? gm->fillEnergySpeed : 1.f;
            currentFillProgress += speed * 0.1f * engine::Time::deltaTime();
            // The overlay covers the missing part: a progress of 0.3 gives a fill of 0.7.
            imgFillOverlay->SetFillAmount(1.f - currentFillProgress);
            SetTotalEnergy(static_cast<int>(currentFillProgress * 10.f));
        }
        co_await engine::NextFrame();
    }
}

// Compares the new total with the old one and acts only on a difference, so the refill can call it
// every frame. A rise plays just the cell of the new total: going from 6 to 7 plays cell 6,
// counted from 0.
void UIGameplay::SetTotalEnergy(int v) {
    const int c = currentEnergy;
    if (v > c) {
        if (v - 1 >= 0 && v - 1 < static_cast<int>(energyCells.size())) energyCells[static_cast<size_t>(v - 1)]->Play(kHighLight);
        if (v == kEnergyCells) goLightFullBar->SetActive(true);
    } else if (v < c) {
        goLightFullBar->SetActive(false);
    }
    if (v != c)
        for (auto& [card, id] : cardsActive) {
            // A card is unlocked only if its fixed overlay is still up, so its highlight plays
            // once when it becomes affordable and not at each further point. A card that is
            // cooling down is left to its sweep.
            if (v < card->energyCost) DeactiveCard(*card, id);
            else if (!card->isCooldowing && IsShown(card->imgOverlayFixed)) ActiveCard(*card, id);
        }
    currentEnergy = v;
    txtCntEnergy->SetText(std::to_string(v));
}

void UIGameplay::FillEnergyBar(int targetEnergy) {
    // Replaces the progress as well, so the refill goes on from the new total on its next frame.
    // Any fraction gained towards the next point is overwritten.
    currentFillProgress = static_cast<float>(targetEnergy) / 10.f;
    imgFillOverlay->SetFillAmount(1.f - currentFillProgress);
    SetTotalEnergy(targetEnergy);
}

// --- cards ---

void UIGameplay::ActiveCard(ModelCardGameplay& card, CharacterID) {
    SetShown(card.imgOverlayFixed, false);
    card.animator->Play(kHighLight);
    card.btCard->SetInteractable(true);
}

// Leaves the cooldown flag and sweep alone, so a card can be short of energy and cooling down at
// once.
void UIGameplay::DeactiveCard(ModelCardGameplay& card, CharacterID) {
    SetShown(card.imgOverlayFixed, true);
    card.btCard->SetInteractable(false);
}

bool UIGameplay::CanPlay(int index) const {
    if (index < 0 || index >= static_cast<int>(cardsTeam.size()) || isEndGame_) return false;
    const ModelCardGameplay& card = *cardsTeam[static_cast<size_t>(index)];
    // The cost is held against the truncated energy: a progress of 0.25 counts as 2 and does not
    // cover a cost of 3.
    return card.trContain->activeSelf() && !card.isCooldowing && card.energyCost <= currentEnergy;
}

void UIGameplay::OnClickCard(CharacterID id, int level, int index) {
    // A tap and a key (or mouse and touch) in one frame reach here twice before the button turns
    // unclickable: the second one must not spend again.
    if (!CanPlay(index)) return;
    ModelCardGameplay& card = *cardsTeam[static_cast<size_t>(index)];
    // Paid from the progress so that the fraction survives: at 0.75 a card of cost 3 leaves 0.45,
    // shown as 4 energy, with half of the next point already gained.
    currentFillProgress -= static_cast<float>(card.energyCost) * 0.1f;
    SetTotalEnergy(static_cast<int>(currentFillProgress * 10.f));

    SetShown(card.imgOverlayFixed, true);
    SetShown(card.imgOverlayFill, true);
    card.sweep.Kill(false);
    card.imgOverlayFill->SetFillAmount(1.f);
    // Set before any later energy change, otherwise SetTotalEnergy would find the fixed overlay up
    // and unlock the card in the middle of its cooldown.
    card.isCooldowing = true;
    card.btCard->SetInteractable(false);
    StartSweep(card, id, card.cooldown);
    // The played card dips and comes back.
    engine::Tweens::Kill(card.trContain);
    // A dip cut short leaves the box below full size, and the new one would then return to that
    // smaller scale.
    card.trContain->SetLocalScale(glm::vec3(1.f));
    // Two yoyo loops go to 0.88 and back to 1. Unscaled time keeps the dip equally quick at either
    // battle speed.
    engine::Tweens::Scale(card.trContain, 0.88f, 0.08f).SetEase(engine::Ease::OutSine).SetLoops(2, engine::LoopType::Yoyo).SetUnscaled();

    if (GamePlayMgr* gm = ui::Gameplay()) gm->SpawnCharacter(id, level, true, glm::vec3(-1000.f), 1.f, false);
}

void UIGameplay::StartSweep(ModelCardGameplay& card, CharacterID id, float seconds) {
    // Unlike the dip, the sweep is not set to unscaled time, so cooldowns follow the battle's
    // speed.
    engine::Image* fill = card.imgOverlayFill;
    ModelCardGameplay* box = &card;
    card.sweep = engine::Tweens::To([fill] { return fill->fillAmount(); }, [fill](float v) { fill->SetFillAmount(v); }, 0.f, seconds)
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(fill)
                     .OnComplete([this, box, id] {
                         // The flag is cleared even when the card stays locked. With too little
                         // energy the fixed overlay remains, and SetTotalEnergy unlocks the card
                         // once the energy reaches its cost.
                         box->isCooldowing = false;
                         if (currentEnergy >= box->energyCost && !isEndGame_) ActiveCard(*box, id);
                     });
}

// --- towers, end, buttons, keys ---

void UIGameplay::OnHealthChange(bool isPlayerSide, float percent) {
    (isPlayerSide ? playerStatus : opponentStatus)->SetHealth(percent);
}

void UIGameplay::OnEndGame(bool) {
    if (!isShown()) return;
    isEndGame_ = true;
    bt_pause->SetInteractable(false);
    btSpeed->SetInteractable(false);
    // A running refill would raise the energy and unlock the cards that are locked below.
    refill_.Stop();
    BattleSpeed::Reset();
    // The battle is decided: no more summons.
    for (auto& [card, id] : cardsActive) DeactiveCard(*card, id);
}

void UIGameplay::OnClickPause() {
    // During the tutorial the battle may be frozen at time scale 0, and resuming from a pause sets
    // the scale to 1.
    if (StaticVariable::currentTutStep != TutorialStep::None) return;
    if (ShowingPause()) return;
    ui::Popups().ShowPopup(UIName::PopupPause, CanvasType::CanvasPopupGameplay);
}

void UIGameplay::OnClickSpeed() {
    BattleSpeed::Toggle();
    ShowSpeed();
    engine::Tweens::Kill(btSpeed->node());
    btSpeed->node()->SetLocalScale(glm::vec3(1.f));
    engine::Tweens::Scale(btSpeed->node(), 1.15f, 0.08f).SetLoops(2, engine::LoopType::Yoyo).SetUnscaled();
}

void UIGameplay::ShowSpeed() {
    btSpeed->node()->SetActive(BattleSpeed::Available());
    // Toggle must run before this, as the picture shows the speed in force and not the one a tap
    // would give.
    imgSpeed->SetSprite(BattleSpeed::Current() >= 2.f ? spriteSpeedX2_ : spriteSpeedX1_);
}

glm::vec2 UIGameplay::CardScreenPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(cardsTeam.size())) return glm::vec2(0.f);
    const auto* rt = cardsTeam[static_cast<size_t>(index)]->trContain->GetComponent<engine::RectTransform>();
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are taken as diagonal opposites: (100, 20) and (180, 140) give (140, 80). An
    // index out of range has already returned (0, 0).
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

void UIGameplay::Update() {
    using engine::Input;
    using engine::Key;
    if (!Input::anyKeyDown()) return;
    if (PopupPause* pause = ShowingPause()) {
        // Space continues, as the popup's own button does.
        if (Input::GetKeyDown(Key::Space)) pause->bt_continue->Press();
        // Stops here so that a key pressed over the popup cannot also play a card or press the
        // pause button behind it.
        return;
    }
    static constexpr std::array<Key, 6> cardKeys = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5, Key::Alpha6};
    // In the tutorial the overlay decides which card is played.
    if (StaticVariable::currentTutStep == TutorialStep::None)
        for (size_t i = 0; i < cardKeys.size() && i < cardsTeam.size(); ++i)
            if (Input::GetKeyDown(cardKeys[i])) cardsTeam[i]->btCard->Press();
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::Back)) bt_pause->Press();
}

}  // namespace Morrowfen
