/*
 * Fills, colours, animates and pays out reward cards, and loads sprites for them by path.
 * SetRewardCard does the filling: it looks up the card's parts, pays the reward if asked, then
 * chooses picture, text and tint from whether the key holds a currency or a character. ShowCard
 * and OpenCard only move and turn a card, so its content has to be set separately, at the latest
 * in OpenCard's callback. Standard exceptions from sprite loading are logged and become a null
 * sprite, which hides the picture rather than stopping the caller.
 */
#include "ui/home/UltilsFuntion.h"

#include <cctype>
#include <exception>
#include <string>

#include "assets/SpriteMgr.h"
#include "core/GameConfig.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIBinder.h"

namespace TalvexFramework {

namespace {

using engine::Ease;
using engine::Tweens;

// The parts of one reward card, found by name each time a card is filled.
struct CardParts {
    // The empty name asks for the image on the card's own node. img_center is searched for under
    // backFace, so it has to stay inside that node in the template.
    explicit CardParts(engine::Node* card) {
        const UIBinder bind(card, UltilsFuntion::kCardRewardTemplate);
        root = bind.Get<engine::Image>("");
        frontFace = bind.Get<engine::Image>("frontFace");
        backFace = bind.Node("backFace");
        imgCenter = bind.Under(backFace).Get<engine::Image>("img_center");
        imgReward = bind.Get<engine::Image>("imgReward");
        txtReward = bind.Get<engine::Text>("txt_reward");
        imgRarity = bind.Get<engine::Image>("imgRarity");
        txtRarity = bind.Get<engine::Text>("txt_rarity");
    }
    engine::Image* root;
    engine::Image* frontFace;
    engine::Node* backFace;
    engine::Image* imgCenter;
    engine::Image* imgReward;
    engine::Text* txtReward;
    engine::Image* imgRarity;
    engine::Text* txtRarity;
};

// Only the faces are needed to turn a card; a card without them is a template fault.
void FaceDown(engine::Node* card, bool down) {
    // Exactly one face is active after this, whatever state the card was in before.
    const UIBinder bind(card, UltilsFuntion::kCardRewardTemplate);
    bind.Node("backFace")->SetActive(down);
    bind.Node("frontFace")->SetActive(!down);
}

// A card's rarity label, in the display font's capitals.
std::string RarityLabel(CharacterRarity rarity) {
    std::string s(EnumName(rarity));
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The enum's name doubles as the file name: a rarity named Rare would load "UI/rarity_rare".
// Renaming an enum value therefore means renaming its badge image too.
std::string RarityBadgePath(CharacterRarity rarity) {
    std::string s(EnumName(rarity));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "UI/rarity_" + s;
}

// A picture of the sprite registry; a missing file leaves the card without one (logged) instead
// of failing the popup that reveals a reward already paid.
template <NamedEnum E>
engine::SpriteRef RegistrySprite(E key) {
    try {
        return ui::Sprites().GetSprite(key);
    } catch (const std::exception& e) {
        engine::LogError(std::string("sprite: ") + e.what());
        return nullptr;
    }
}

engine::Color ToColor(const ColorRGBA& c) { return engine::Color(c.r, c.g, c.b, c.a); }

}  // namespace

// The card pops up face down: it stays at zero size for the delay, grows to 1.2 in 0.2 s and
// settles at 1 in 0.1 s. With a delay of 0.5 it is at rest after 0.8 s. Killing earlier tweens
// first keeps an unfinished animation from fighting over the scale.
void UltilsFuntion::ShowCard(engine::Node* card, float delay) {
    Tweens::Kill(card);
    card->SetLocalScale(glm::vec3(0.f));
    FaceDown(card, true);
    Tweens::NewSequence()
        .AppendInterval(delay)
        .Append(Tweens::Scale(card, 1.2f, 0.2f).SetEase(Ease::InSine))
        .Append(Tweens::Scale(card, 1.f, 0.1f).SetEase(Ease::OutSine))
        .SetTarget(card)
        .SetUnscaled();
}

// The turn is faked by squeezing the card's width to zero, swapping faces while it is edge-on, and
// widening it again. The swap comes 0.2 s after the delay and the card rests 0.4 s later. Naming
// the card as the sequence's target lets the Kill at the top of this method or ShowCard end a turn
// still under way.
void UltilsFuntion::OpenCard(engine::Node* card, float delay, std::function<void()> transitionCallback) {
    Tweens::Kill(card);
    card->SetLocalScale(glm::vec3(1.f));
    FaceDown(card, true);
    engine::Weak<engine::Node> weak(card);
    Tweens::NewSequence()
        .AppendInterval(delay)
        .Append(Tweens::Scale(card, glm::vec3(0.f, 1.2f, 1.f), 0.2f).SetEase(Ease::InSine))
        .AppendCallback([weak, cb = std::move(transitionCallback)] {
            // Runs at zero width with the back still active, so the callback can refill the front
            // unseen. The callback may also destroy the card, hence the weak pointer is read only
            // after it.
            if (cb) cb();
            if (engine::Node* n = weak.Get()) FaceDown(n, false);
        })
        .Append(Tweens::Scale(card, 1.2f, 0.2f).SetEase(Ease::OutSine))
        .Append(Tweens::Scale(card, 1.f, 0.2f).SetEase(Ease::InOutSine))
        .SetTarget(card)
        .SetUnscaled();
}

// Everything on the card is rewritten on each call, so a card can be reused for another kind of
// reward. With isClaimReward set each call pays again; pass false when merely redrawing a card.
void UltilsFuntion::SetRewardCard(engine::Node* card, RewardKey kind, int totalValue, bool isSetColorBackFace,
                                  bool isClaimReward) {
    const CardParts parts(card);
    if (isClaimReward) ClaimReward(kind, totalValue);
    engine::SpriteRef picture;
    std::string text;
    bool isCharacter = false;
    if (auto currency = kind.As<CurrencyType>()) {
        switch (*currency) {
            case CurrencyType::Exp: picture = RegistrySprite(CurrencyType::Exp); break;
            case CurrencyType::Gem: picture = RegistrySprite(SpriteName::PackGem1); break;
            case CurrencyType::Gold: picture = RegistrySprite(SpriteName::PackGold1); break;
        }
        text = "+" + std::to_string(totalValue);
    } else if (auto id = kind.As<CharacterID>()) {
        // An id without character data gets no picture or rarity and a white tint, but still shows
        // its count, such as "x3".
        if (const ModelDataCharacter* data = ui::Data().dataCharacterMgr->FindCharacter(*id)) {
            // An empty subSprite means the path names a whole image, or carries its own sprite
            // name after a comma.
            picture = data->spriteIcon.subSprite.empty() ? LoadSpriteFromPath(data->spriteIcon.path)
                                                         : LoadSubSprite(data->spriteIcon.path, data->spriteIcon.subSprite);
            parts.imgRarity->SetSprite(LoadSpriteFromPath(RarityBadgePath(data->Rarity)));
            parts.txtRarity->SetText(RarityLabel(data->Rarity));
            isCharacter = true;
        }
        text = "x" + std::to_string(totalValue);
    }
    parts.imgReward->SetSprite(picture);
    parts.imgReward->node()->SetActive(picture != nullptr);
    parts.txtReward->SetText(text);
    // Rarity shows by its badge's shape and its name, not by colour alone.
    parts.imgRarity->node()->SetActive(isCharacter);
    parts.txtRarity->node()->SetActive(isCharacter);

    parts.frontFace->SetColor(GetColorReward(kind));
    // The front always takes the reward's colour. The back takes it only on request and is
    // otherwise reset to white, which hides the kind until the card is turned and clears a tint
    // left by an earlier use.
    parts.root->SetColor(isSetColorBackFace ? GetColorReward(kind) : engine::Colors::White);
    parts.imgCenter->SetColor(isSetColorBackFace ? GetColorInsideReward(kind) : engine::Colors::White);
}

// Adds to the stored amount by reading it and writing the sum back, with no upper limit or sign
// check here. A key that is neither currency nor character changes nothing.
void UltilsFuntion::ClaimReward(RewardKey kind, int totalValue) {
    if (auto currency = kind.As<CurrencyType>()) {
        switch (*currency) {
            case CurrencyType::Exp: PrefsMgr::SetExpPlayer(PrefsMgr::ExpPlayer() + totalValue); break;
            case CurrencyType::Gem: PrefsMgr::SetGem(PrefsMgr::Gem() + totalValue); break;
            case CurrencyType::Gold: PrefsMgr::SetGold(PrefsMgr::Gold() + totalValue); break;
        }
    } else if (auto id = kind.As<CharacterID>()) {
        PrefsMgr::AddCardCharacter(*id, totalValue);
    }
}

engine::Color UltilsFuntion::GetColorReward(RewardKey kind) {
    if (auto currency = kind.As<CurrencyType>()) {
        switch (*currency) {
            case CurrencyType::Gold: return engine::Rgb255(255, 235, 4);
            case CurrencyType::Gem: return engine::Rgb255(0, 221, 255);
            case CurrencyType::Exp: return engine::Rgb255(0, 255, 0);
        }
    }
    // Characters are coloured by rarity, so two of the same rarity look alike here; an unknown id
    // falls through to white.
    if (auto id = kind.As<CharacterID>()) {
        if (const ModelDataCharacter* data = ui::Data().dataCharacterMgr->FindCharacter(*id))
            return ToColor(GameConfig::dictColorRarityCharacter[data->Rarity]);
    }
    return engine::Colors::White;
}

engine::Color UltilsFuntion::GetColorInsideReward(RewardKey kind) { return GetColorReward(kind); }

// True only when exactly one finger is down and no UI object lies under it. No touch, or two or
// more, gives false.
bool UltilsFuntion::isClickOverUI() {
    if (engine::Input::touchCount() != 1) return false;
    return !engine::EventSystem::current().IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
}

// Accepts either a plain path or "image,sprite", split at the first comma: "UI/icons,coin" loads
// the sprite "coin" from "UI/icons". Any later comma stays in the sprite name. An empty path gives
// null without logging.
engine::SpriteRef UltilsFuntion::LoadSpriteFromPath(std::string_view path) {
    if (path.empty()) return nullptr;
    if (const size_t comma = path.find(','); comma != std::string_view::npos)
        return LoadSubSprite(path.substr(0, comma), path.substr(comma + 1));
    try {
        return engine::Sprites::Load(path);
    } catch (const std::exception& e) {
        engine::LogError(std::string("sprite: ") + e.what());
        return nullptr;
    }
}

// Catches here as well, because SetRewardCard also calls it directly, possibly after the reward
// has been paid.
engine::SpriteRef UltilsFuntion::LoadSubSprite(std::string_view imagePath, std::string_view spriteName) {
    try {
        return engine::Sprites::LoadSubSprite(imagePath, spriteName);
    } catch (const std::exception& e) {
        engine::LogError(std::string("sprite: ") + e.what());
        return nullptr;
    }
}

}  // namespace TalvexFramework
