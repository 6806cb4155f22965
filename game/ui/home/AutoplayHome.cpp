/*
 * Plays a scripted run through the game's own screens as a queue of named steps, driven by one
 * call per frame. Build fills the queue once; after that Advance asks the current step, which
 * waits, hands over to the next one or ends the run with a reason. Steps touch the screens through
 * a scripted input and then poll the screens or the saved profile until the effect shows. They
 * share one Journey, so order matters: the upgrade step stores the card that the team 2 steps
 * later pick first, and the step that starts a battle stores the time its end is measured from.
 */
#include "ui/home/AutoplayHome.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "assets/SpriteMgr.h"
#include "battle/BaseTower.h"
#include "battle/GamePlayMgr.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/PopupVictory.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/PopupDetailCharacter.h"
#include "ui/home/UIHome.h"
#include "ui/home/UITabCard.h"
#include "ui/home/UltilsFuntion.h"
#include "ui/home/map/CampainMapController.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// Each step is asked once per frame until it is done; it waits, moves on, or gives up.
enum class Go { Wait, Next, Fail };

struct Journey;
using Step = std::function<Go(Journey&)>;

// All the state of one run. Steps hold no state between frames themselves; what must survive until
// the next frame lives here.
struct Journey {
    std::vector<std::pair<std::string, Step>> steps;
    // Index of the current step. It equals steps.size() once the last step is done, which is how
    // RunAutoplayHome tells the end from an ordinary move to the next step.
    size_t at = 0;
    // Reset by Advance on each move to a new step. The advert and pack offer steps also push it
    // forward themselves, to restart their own countdown.
    double since = 0.0;  // real time the step began
    double mark = 0.0;   // a time a step keeps for itself (game time of a battle's start)
    bool built = false, done = false, failed = false;
    // `why` holds the reason given by the step that failed; `summary` stays empty until the run
    // ends.
    std::string why, summary;
    HomeJourneyLedger ledger;
    HomeJourneyOptions options;
    GameMgr* root = nullptr;
    std::unique_ptr<engine::ScriptedInput> input;

    // Unscaled time, so a change of the game's time scale does not stretch or shorten the waits
    // and timeouts of the steps.
    double InStep() const { return engine::Time::unscaledTimeAsDouble() - since; }
    // Returns Go::Fail so that a step can store its reason and give up in one return statement.
    Go Fail(std::string reason) {
        why = std::move(reason);
        return Go::Fail;
    }
    PopupMgr& popups() const { return *root->popupMgr; }
};

// An action that cannot be done says why.
bool Refuse(Journey& j, std::string why) {
    // The false goes back through Do, which turns it into Go::Fail. Callers chain it as
    // `TapElement(...) || Refuse(...)`, so the reason is stored just when the tap could not be
    // made.
    j.why = std::move(why);
    return false;
}

// The one journey of the process, made on first use. The public functions at the end of the file
// read and replace this same object.
Journey& State() {
    static Journey j;
    return j;
}

// --- what the player sees and touches ---

// The whole number a label shows after its first `skip` characters ("+500", "x3", "150").
std::optional<int> ReadNumber(const std::string& text, size_t skip) {
    // from_chars takes no leading plus sign, so callers skip it: "+500" with skip 1 gives 500, and
    // "150" with skip 0 gives 150.
    int value = 0;
    // Covers text with nothing after the skipped part, and keeps the start pointer below from
    // passing the end of the text.
    if (text.size() <= skip) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data() + skip, text.data() + text.size(), value);
    // The number must run to the end of the label: "1,500" stops at the comma and gives nothing
    // instead of 1. A value too large for int gives nothing too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Null means the screen is not showing; the waiting steps use that both to see a screen open and
// to see it close.
engine::Node* Shown(Journey& j, UIName screen) { return j.popups().ShownInstance(screen); }

template <class T>
T* ShownScreen(Journey& j, UIName screen) {
    // Null both when the screen is not shown and when its root lacks the component, so one check
    // by the caller covers both.
    engine::Node* root = Shown(j, screen);
    return root ? root->GetComponent<T>() : nullptr;
}

// An element of a shown screen, by name, while it is on screen.
engine::Node* Element(Journey& j, UIName screen, const char* name) {
    engine::Node* root = Shown(j, screen);
    engine::Node* e = root ? root->FindTransformRecursive(name) : nullptr;
    // A hidden element counts as absent. This lets a step wait for a button that exists from the
    // start but is switched on later, such as bt_home in the victory popup.
    return e && e->activeInHierarchy() ? e : nullptr;
}

// The element must have a RectTransform. Corners 0 and 2 lie diagonally opposite, so their mean is
// the centre. World x and y are used directly as screen coordinates, unlike the map buttons, which
// go through the camera in TapLevel.
glm::vec2 ScreenCentre(const engine::Node* element) {
    glm::vec3 c[4];
    element->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return glm::vec2((c[0] + c[2]) * 0.5f);
}

// Accepts null, so the result of Element can be passed straight in. True means the tap was handed
// to the input, not that the game has reacted; that is why taps are followed by a step that waits
// for the effect.
bool TapElement(Journey& j, engine::Node* element) {
    if (!element || !element->GetComponent<engine::RectTransform>()) return false;
    j.input->Tap(ScreenCentre(element));
    return true;
}

// Null while the map is switched off, so a non-null result also tells that the map tab is showing.
CampainMapController* Map(Journey& j) {
    engine::Node* map = j.root->campainMap;
    return map && map->activeInHierarchy() ? map->GetComponentInChildren<CampainMapController>() : nullptr;
}

// --- step builders ---

void Then(Journey& j, std::string what, Step step) { j.steps.emplace_back(std::move(what), std::move(step)); }

// Measured from the start of the step, so it gives a screen time to animate without blocking the
// frame.
Step Wait(double seconds) {
    return [seconds](Journey& j) { return j.InStep() >= seconds ? Go::Next : Go::Wait; };
}

// The condition is asked before the clock, so something that comes true during one very long frame
// still counts even if the timeout has passed by then.
Step Until(std::function<bool(Journey&)> ready, double timeout) {
    return [ready = std::move(ready), timeout](Journey& j) {
        if (ready(j)) return Go::Next;
        return j.InStep() < timeout ? Go::Wait : j.Fail("it did not happen within " + std::to_string(int(timeout)) + " s");
    };
}

// An action that happens once; false gives up.
Step Do(std::function<bool(Journey&)> act) {
    // Runs `act` in a single frame and never asks it again, so whatever it needs must already be
    // on screen; an Until or Wait step goes before it.
    return [act = std::move(act)](Journey& j) { return act(j) ? Go::Next : Go::Fail; };
}

// The pointer `element` is kept until the step runs, long after Build has returned, so it must
// point to text that lives on, such as a string literal.
Step TapOn(UIName screen, const char* element) {
    return Do([screen, element](Journey& j) { return TapElement(j, Element(j, screen, element)) || Refuse(j, std::string("no ") + element); });
}

// The home screen's tab button `tab`.
Step TapTab(int tab) {
    return Do([tab](Journey& j) {
        UIHome* home = ShownScreen<UIHome>(j, UIName::UIHome);
        return (home && TapElement(j, home->TabButton(tab))) || Refuse(j, "no home tab " + std::to_string(tab));
    });
}

// The level's button on the map, tapped where the player sees it.
Step TapLevel(int level) {
    return Do([level](Journey& j) {
        CampainMapController* map = Map(j);
        // `level` counts from 0, while the messages show it from 1: level 0 is reported as level
        // 1.
        ModelLevelButton* button = map ? map->ButtonShowing(level) : nullptr;
        engine::Camera* camera = j.root->mainCamera;
        if (!button || !camera) return Refuse(j, "the map shows no button for level " + std::to_string(level + 1));
        // The button stands in the world, so its position is projected to the screen through the
        // main camera before the tap.
        j.input->Tap(glm::vec2(camera->WorldToScreenPoint(button->trContain->position())));
        return true;
    });
}

// The reward cards of the victory popup, as the player reads them: a picture and "+N" or "xN".
bool ReadRewardCards(Journey& j) {
    auto* victory = ShownScreen<PopupVictory>(j, UIName::PopupVictory);
    if (!victory) return false;
    SpriteMgr& sprites = *j.root->spriteMgr;
    const auto gold = sprites.GetSprite(SpriteName::PackGold1), gem = sprites.GetSprite(SpriteName::PackGem1),
               exp = sprites.GetSprite(CurrencyType::Exp);
    // The bound is written as i + 1 so that nothing is subtracted from a count of zero: with no
    // child or just one, the loop does not run.
    engine::Node* cards = victory->trContainReward;
    // The last card is the bonus card of a rewarded video, which the journey does not watch.
    for (size_t i = 0; i + 1 < cards->childCount(); ++i) {
        engine::Node* card = cards->GetChild(i);
        // A switched-off card is not seen by the player, so it does not count.
        if (!card->activeSelf()) continue;
        const auto& picture = card->FindTransformRecursive("imgReward")->GetComponent<engine::Image>()->sprite();
        const std::string& text = card->FindTransformRecursive("txt_reward")->GetComponent<engine::Text>()->text();
        // Skips the sign in front of the amount: "+500" reads as 500 and "x3" as 3.
        const std::optional<int> read = ReadNumber(text, 1);
        if (!read) return Refuse(j, "a reward card shows '" + text + "'");
        const int amount = *read;
        // The picture decides what the amount is. Currencies are compared first; a picture that
        // matches none of them is looked up among the characters' icons.
        if (picture == gold) j.ledger.gold += amount;
        else if (picture == gem) j.ledger.gem += amount;
        else if (picture == exp) j.ledger.exp += amount;
        else {
            // Loads each character's icon the way its data describes it, whole or as a sub-sprite,
            // until one equals the card's picture. This relies on a repeated load giving a sprite
            // that compares equal.
            bool known = false;
            for (const auto& data : j.root->gameDataMgr->dataCharacterMgr->detailDataCharacters) {
                const auto& icon = data.spriteIcon;
                const auto face = icon.subSprite.empty() ? UltilsFuntion::LoadSpriteFromPath(icon.path)
                                                         : UltilsFuntion::LoadSubSprite(icon.path, icon.subSprite);
                // The null check keeps an icon that failed to load from matching a card that has
                // no picture.
                if (face && face == picture) {
                    // Adds up over cards and battles: x2 and later x3 of one character leave 5.
                    j.ledger.cards[data.Id] += amount;
                    known = true;
                    break;
                }
            }
            if (!known) return Refuse(j, "a reward card shows '" + text + "' with a picture the journey cannot read");
        }
    }
    return true;
}

// From the map: the level's team screen, team `team`, the fight, the battle won, the rewards
// opened and the way home (closing an advert on the way).
void PlayCampainLevel(Journey& j, int level, int team) {
    // Both numbers count from 0 and are shown from 1, so team 1 gives "Team 2", the exact text the
    // team label is compared with. The steps copy these strings, because they run after this
    // function has returned.
    const std::string n = std::to_string(level + 1), teamText = "Team " + std::to_string(team + 1);
    Then(j, "tap level " + n + " on the map", TapLevel(level));
    Then(j, "the team screen of level " + n + " opens", Until([](Journey& j) { return Shown(j, UIName::UIEnterBattle) != nullptr; }, 3));
    Then(j, "look at the team screen", Wait(2.5));
    Then(j, "pick " + teamText, [teamText](Journey& j) {
        auto* screen = ShownScreen<UIEnterBattle>(j, UIName::UIEnterBattle);
        if (!screen) return j.Fail("the team screen went away");
        // The label is checked before tapping, so no tap is made when the right team already
        // shows.
        if (screen->txtTeam->text() == teamText) return Go::Next;
        if (j.InStep() > 4.0) return j.Fail("the team screen never showed " + teamText);
        // Taps again whenever the input has finished the last tap. A missing button is not an
        // error here; the 4 second limit above ends the step.
        if (j.input->idle()) TapElement(j, Element(j, UIName::UIEnterBattle, "bt_next"));
        return Go::Wait;
    });
    Then(j, "tap fight", TapOn(UIName::UIEnterBattle, "bt_fight"));
    Then(j, "the battle starts", Until([](Journey&) { return StaticVariable::isInBattle; }, 3));
    Then(j, "play the cards", Do([](Journey& j) {
        auto* hud = j.root->uiMgr->uiGameplay;
        if (!hud || !hud->isShown()) return Refuse(j, "the battle has no HUD");
        // The HUD may already carry the component from an earlier battle, and a second one must
        // not be added.
        if (!hud->node()->GetComponent<AutoplayHud>()) hud->node()->AddComponent<AutoplayHud>();
        // Game time, unlike the step clock. The next step subtracts it, so no step that writes
        // `mark` may come between the two.
        j.mark = engine::Time::timeAsDouble();
        return true;
    }));
    Then(j, "win level " + n, [n](Journey& j) {
        const double t = engine::Time::timeAsDouble() - j.mark;
        // The end of the battle is tested before the limit, so a battle that is decided late is
        // still judged by its result.
        if (!StaticVariable::isEndGame) return t < j.options.maxBattleSeconds ? Go::Wait : j.Fail("level " + n + " was not decided");
        // The battle is over at this point; an enemy tower with health left means the player did
        // not win it.
        const auto* enemy = j.root->gameplayMgr->trTowerEnemy->GetComponent<BaseTower>();
        if (enemy->health() > 0.f) return j.Fail("level " + n + " was lost");
        ++j.ledger.battlesWon;
        char line[96];
        std::snprintf(line, sizeof line, "journey: level %s won after %.1f s of battle", n.c_str(), t);
        engine::LogInfo(line);
        return Go::Next;
    });
    Then(j, "the victory popup comes", Until([](Journey& j) { return Shown(j, UIName::PopupVictory) != nullptr; }, 8));
    Then(j, "the cards pop in", Wait(4.5));
    Then(j, "read the rewards and open them", Do([](Journey& j) {
        // The cards are read before the tap that opens them. If reading fails, && stops there and
        // the tap is not made.
        return ReadRewardCards(j) && (TapElement(j, Element(j, UIName::PopupVictory, "bt_tap_open")) || Refuse(j, "no bt_tap_open"));
    }));
    Then(j, "the footer comes", Until([](Journey& j) { return Element(j, UIName::PopupVictory, "bt_home") != nullptr; }, 6));
    Then(j, "read the cards", Wait(3.5));
    Then(j, "tap home", TapOn(UIName::PopupVictory, "bt_home"));
    Then(j, "the home screen comes back", Until([](Journey& j) { return Shown(j, UIName::UIHome) != nullptr; }, 3));
    Then(j, "close the advert, if one shows", [](Journey& j) {
        engine::Node* ad = engine::World::Current().FindRoot("HouseAdOverlay");
        if (ad && ad->activeInHierarchy()) {
            engine::Node* close = ad->FindTransformRecursive("bt_close");
            if (close && close->activeInHierarchy() && j.input->idle()) TapElement(j, close);
            // Runs each frame the advert is up, so the 1.5 seconds below count from the last frame
            // it was seen. That also leaves time for an advert that appears a little late.
            j.since = engine::Time::unscaledTimeAsDouble();  // counts from the advert's end
            return Go::Wait;
        }
        return j.InStep() >= 1.5 ? Go::Next : Go::Wait;
    });
}

// Where the player touches a card on the cards tab: its team widget when the team shown holds it,
// else its card in the collection.
engine::Node* CardToTouch(UITabCard* tab, CharacterID id) {
    // The team is looked up first because a card can sit both in the shown team and in the
    // collection's dictionary. `at` throws for an id that has no card there.
    const auto team = PrefsMgr::GetCurrentTeam();
    for (int slot = 0; slot < UITabCard::SlotCount; ++slot)
        if (team[slot] == id) return tab->trCardsTeam[slot];
    return tab->dictCardsUI.at(id).root();
}

// The cards tab's card of `id`, scrolled into view first when it lies outside the list.
Step ScrollToCard(std::function<CharacterID(Journey&)> which) {
    // `which` is asked again every frame, so the card sought follows the current profile and
    // ledger and is not fixed when the queue is built.
    return [which = std::move(which)](Journey& j) {
        auto* tab = ShownScreen<UITabCard>(j, UIName::UITabCard);
        const CharacterID id = which(j);
        if (!tab || id == CharacterID::None) return j.Fail("no card to look for");
        if (!j.input->idle()) return Go::Wait;
        engine::Node* card = CardToTouch(tab, id);
        // CardToTouch gave the team widget instead of the collection card, so no scrolling is
        // needed.
        if (card != tab->dictCardsUI.at(id).root()) return Go::Next;  // in the team, always in view
        engine::Node* viewport = tab->scrollViewAllCard->viewport ? tab->scrollViewAllCard->viewport->node()
                                                                   : tab->scrollViewAllCard->node();
        glm::vec3 v[4], c[4];
        viewport->GetComponent<engine::RectTransform>()->GetWorldCorners(v);
        card->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // In view when at least three quarters of the card show.
        const float at = (c[0].y + c[2].y) * 0.5f, quarter = (c[2].y - c[0].y) * 0.25f;
        // With a list from y 0 to 400 and a card 80 high, quarter is 20 and the centre must lie
        // from 20 to 380. At 20 the card spans -20 to 60, so 60 of its 80 units show.
        const float bottom = v[0].y + quarter, top = v[2].y - quarter;
        if (at >= bottom && at <= top) return Go::Next;
        if (j.InStep() > 12.0) return j.Fail("the card never scrolled into view");
        // One slow vertical swipe in the middle of the list at a time, at most half its height,
        // once the glide of the last one has settled.
        if (engine::Time::unscaledTimeAsDouble() - j.mark < 1.2) return Go::Wait;
        // Holds real time here, whereas the battle steps keep game time in the same field.
        j.mark = engine::Time::unscaledTimeAsDouble();
        const glm::vec2 mid((v[0].x + v[2].x) * 0.5f, (v[0].y + v[2].y) * 0.5f);
        // A quarter of the list's height: starting in the middle, a swipe of that length ends
        // inside the list. In a list 400 high with a card centred at -100, dy would be 120 and is
        // cut to 100.
        const float half = (v[2].y - v[0].y) * 0.25f;
        // A card below the view gives a positive dy: the finger moves up and takes the list with
        // it.
        const float dy = std::clamp(at < bottom ? bottom - at : top - at, -half, half);
        j.input->Drag(mid, mid + glm::vec2(0.f, dy), 30);
        return Go::Wait;
    };
}

// Takes the first match in the dictionary's order. None, which also stands for a cards tab that is
// not shown, makes the calling steps fail.
CharacterID FirstUpgradable(Journey& j) {
    auto* tab = ShownScreen<UITabCard>(j, UIName::UITabCard);
    if (!tab) return CharacterID::None;
    for (const auto& [id, card] : tab->dictCardsUI)
        if (j.root->gameDataMgr->dataCharacterMgr->CanUpgrade(id)) return id;
    return CharacterID::None;
}

// The next owned card for team 2 that is not in it yet: the upgraded card first.
CharacterID NextForTeam2(Journey& j) {
    // Goes by the cards this journey has dragged, not by the saved team. DragIntoSlot must
    // therefore record its card before the next slot asks.
    const auto& team = j.ledger.team2;
    const auto taken = [&](CharacterID id) { return std::find(team.begin(), team.end(), id) != team.end(); };
    if (j.ledger.upgraded != CharacterID::None && !taken(j.ledger.upgraded)) return j.ledger.upgraded;
    auto* tab = ShownScreen<UITabCard>(j, UIName::UITabCard);
    if (!tab) return CharacterID::None;
    // Owned means a saved level of 0 or more and a character that is not locked.
    for (const auto& [id, card] : tab->dictCardsUI)
        if (PrefsMgr::GetLevelCharacter(id) >= 0 && !j.root->gameDataMgr->dataCharacterMgr->IsLocked(id) && !taken(id)) return id;
    return CharacterID::None;
}

// A card dragged from the collection onto slot `slot` of the team shown: a little sideways first
// (a vertical move would scroll the list), then up to the slot, and released there.
Step DragIntoSlot(int slot) {
    return Do([slot](Journey& j) {
        auto* tab = ShownScreen<UITabCard>(j, UIName::UITabCard);
        const CharacterID id = NextForTeam2(j);
        if (!tab || id == CharacterID::None) return Refuse(j, "no owned card left for team 2");
        // A filled slot is hit on its card widget; an empty one has that widget switched off, so
        // the placeholder of the same index is used.
        engine::Node* target = tab->trCardsTeam[slot]->activeInHierarchy() ? tab->trCardsTeam[slot]
                                                                            : tab->trContainEmptySlot->GetChild(slot);
        const glm::vec2 from = ScreenCentre(tab->dictCardsUI.at(id).root()), to = ScreenCentre(target);
        // 40 units sideways with no vertical part is the kind of move
        // CardDrag::StartsCollectionDrag accepts, provided its minDistance is below 40.
        const glm::vec2 aside = from + glm::vec2(40.f, 0.f);
        j.input->Press(from);
        // The last argument orders the whole gesture: 1 to 4 for the sideways part, 5 to 20 for
        // the way to the slot and 22 for the release. All of it is queued in this one frame.
        for (int f = 1; f <= 4; ++f) j.input->Move(from + (aside - from) * (f / 4.f), 0, f);
        for (int f = 1; f <= 16; ++f) j.input->Move(aside + (to - aside) * (f / 16.f), 0, 4 + f);
        j.input->Release(to, 0, 22);
        // Records what was meant to land; the step after the drag compares the saved team with it.
        // The slot must be below 6, the size of team2.
        j.ledger.team2[slot] = id;
        return true;
    });
}

// Only queues the steps, nothing is played yet. The options must be set beforehand, because
// team2Size decides here how many drag steps there are.
void Build(Journey& j) {
    Then(j, "the home screen on the map", Until([](Journey& j) { return Shown(j, UIName::UIHome) && Map(j); }, 10));
    Then(j, "close the pack offer, if one shows", [](Journey& j) {
        if (!Shown(j, UIName::PopupPackOffer)) return j.InStep() >= 1.0 ? Go::Next : Go::Wait;
        // Allows 1.5 seconds before each tap. The tap restarts the clock, so a further tap comes
        // 1.5 seconds later at the earliest, and the step ends once the offer is gone and 1 second
        // has passed since the last one.
        if (j.input->idle() && j.InStep() >= 1.5) {
            TapElement(j, Element(j, UIName::PopupPackOffer, "bt_close"));
            j.since = engine::Time::unscaledTimeAsDouble();
        }
        return Go::Wait;
    });
    Then(j, "look at the map", Wait(1.0));
    PlayCampainLevel(j, 0, 0);

    Then(j, "open the cards tab", TapTab(UIHome::kTabCards));
    Then(j, "the collection opens", Until([](Journey& j) { return Shown(j, UIName::UITabCard) != nullptr; }, 2));
    Then(j, "look at the collection", Wait(1.0));
    Then(j, "find a card that can be upgraded", ScrollToCard(FirstUpgradable));
    Then(j, "let the list settle", Wait(1.0));
    Then(j, "open it", Do([](Journey& j) {
        const CharacterID id = FirstUpgradable(j);
        auto* tab = ShownScreen<UITabCard>(j, UIName::UITabCard);
        if (id == CharacterID::None || !tab) return Refuse(j, "no card can be upgraded");
        // Card and level are stored before the tap. Later steps check the detail popup against the
        // card and detect the upgrade by a saved level above upgradedFrom.
        j.ledger.upgraded = id;
        j.ledger.upgradedFrom = PrefsMgr::GetLevelCharacter(id);
        return TapElement(j, CardToTouch(tab, id));
    }));
    Then(j, "its detail opens", Until([](Journey& j) { return Shown(j, UIName::PopupDetailCharacter) != nullptr; }, 2));
    Then(j, "read the detail", Wait(1.5));
    Then(j, "upgrade it", Do([](Journey& j) {
        auto* detail = ShownScreen<PopupDetailCharacter>(j, UIName::PopupDetailCharacter);
        // Guards against upgrading whatever card the popup happens to show.
        if (!detail || detail->currentCharacterID != j.ledger.upgraded) return Refuse(j, "the detail shows another card");
        const std::optional<int> price = ReadNumber(detail->txtPriceUpgrade->text(), 0);
        if (!price) return Refuse(j, "the upgrade button shows no price");
        // Read before the upgrade is tapped, so the ledger keeps the price the player saw when
        // deciding.
        j.ledger.upgradePrice = *price;
        return TapElement(j, Element(j, UIName::PopupDetailCharacter, "bt_upgrade")) || Refuse(j, "no upgrade button");
    }));
    Then(j, "the upgrade shows", Until([](Journey& j) { return PrefsMgr::GetLevelCharacter(j.ledger.upgraded) > j.ledger.upgradedFrom; }, 2));
    Then(j, "admire it", Wait(1.5));
    Then(j, "close the detail", TapOn(UIName::PopupDetailCharacter, "bt_close"));
    // Waits until the popup is gone before the cards tab beneath it is touched again.
    Then(j, "the detail closes", Until([](Journey& j) { return Shown(j, UIName::PopupDetailCharacter) == nullptr; }, 2));

    Then(j, "go to team 2", TapOn(UIName::UITabCard, "bt_next"));
    Then(j, "team 2 shows", Until([](Journey& j) {
        auto* tab = ShownScreen<UITabCard>(j, UIName::UITabCard);
        return tab && tab->txtTeam->text() == "Team 2";
    }, 2));
    for (int slot = 0; slot < j.options.team2Size; ++slot) {
        Then(j, "find a card for slot " + std::to_string(slot + 1), ScrollToCard(NextForTeam2));
        Then(j, "let the list settle", Wait(0.8));
        Then(j, "drag it into slot " + std::to_string(slot + 1), DragIntoSlot(slot));
        // Waits for the input to go idle as well, so a card already saved in that slot cannot end
        // the step while the drag is still running. Team index 1 is the team labelled "Team 2".
        Then(j, "it lands", Until([slot](Journey& j) {
            return j.input->idle() && PrefsMgr::GetCharacterOfTeam(1, slot) == j.ledger.team2[slot];
        }, 3));
        Then(j, "look", Wait(0.6));
    }

    Then(j, "open the map tab", TapTab(UIHome::kTabMap));
    Then(j, "the map shows", Until([](Journey& j) { return Map(j) != nullptr; }, 2));
    Then(j, "look at the map", Wait(1.0));
    PlayCampainLevel(j, 1, 1);
}

// Asks the current step once. A following step is first asked on the next call, so each step sees
// at least one new frame. Steps must not add to the queue, since growing it could move the
// function that is running.
Go Advance(Journey& j) {
    auto& [what, step] = j.steps[j.at];
    const Go go = step(j);
    if (go == Go::Next) {
        if (++j.at == j.steps.size()) {
            j.summary = "journey: done, " + std::to_string(j.ledger.battlesWon) + " levels won";
            engine::LogInfo(j.summary);
            return Go::Next;
        }
        j.since = engine::Time::unscaledTimeAsDouble();
        engine::LogInfo("journey: " + j.steps[j.at].first);
    } else if (go == Go::Fail) {
        // `what` still names the failed step, as the index moves on success alone. Steps that
        // failed without a reason get the general text.
        j.summary = "journey: " + what + ": " + (j.why.empty() ? "it could not be done" : j.why);
        engine::LogError(j.summary);
    }
    return go;
}

}  // namespace

// Returns false while the game is loading or the root is null, and tries again on the next call.
// The root and options are taken from the call that builds the queue; later calls do not change
// them.
bool RunAutoplayHome(GameMgr* root, const HomeJourneyOptions& options) {
    Journey& j = State();
    if (j.done) return true;
    if (!root || root->ReportLoadAsyncDone() != 0) return false;
    if (!j.built) {
        j.root = root;
        j.options = options;
        j.input = std::make_unique<engine::ScriptedInput>(engine::World::Current());
        Build(j);
        j.built = true;
        j.since = engine::Time::unscaledTimeAsDouble();
        engine::LogInfo("journey: " + j.steps.front().first);
    }
    const Go go = Advance(j);
    // Next with steps left is an ordinary move forward; Next with none left, or Fail, ends the
    // run.
    if (go == Go::Wait || (go == Go::Next && j.at < j.steps.size())) return false;
    j.failed = go == Go::Fail;
    j.done = true;
    // The scripted input feeds the world: it goes now, while that world still exists.
    j.input.reset();
    return true;
}

// These refer to the shared journey itself, so a reference kept by the caller shows the fresh,
// empty values after ResetAutoplayHome.
const HomeJourneyLedger& AutoplayHomeLedger() { return State().ledger; }
const std::string& AutoplayHomeSummary() { return State().summary; }
bool AutoplayHomeFailed() { return State().failed; }

// Replaces the whole state, including the queue, the ledger and any scripted input still held, so
// the next RunAutoplayHome builds everything anew.
void ResetAutoplayHome() { State() = Journey{}; }

}  // namespace Morrowfen
