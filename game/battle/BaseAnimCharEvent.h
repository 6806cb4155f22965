// Receives the animation events of a character's model and hands them to the character: the hit
// ("Attack"), the shot ("SpawnProjectile"), the end of an attack ("EndAnimEvent") and of the death
// ("OnEndAnimDead"), and the model's sounds. Characters with extra events use a subclass.
#pragma once
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace Morrowfen {

class BaseCharacter;

class BaseAnimCharEvent : public engine::Component, public engine::AnimationEventReceiver {
public:
    ENGINE_COMPONENT(BaseAnimCharEvent)

    BaseCharacter* parentControll = nullptr;   // the character above the model
    engine::AudioSource* soundAttack = nullptr;  // "soundAttack" under the model, when present
    engine::AudioSource* otherSound1 = nullptr;  // "otherSound1"
    engine::AudioSource* otherSound2 = nullptr;  // "otherSound2"

    void Awake() override;
    void RemapReferences(const engine::CloneMap& m) override;
    void OnAnimationEvent(const std::string& function, const std::string& arg) override;

    void Attack();
    void SpawnProjectile();
    void EndAnimEvent(const std::string& animName);
    void OnEndAnimDead();
    void PlayAttackSound();
    void PlayOtherSound1();
    void PlayOtherSound2();

protected:
    // Events of a subclass; answers whether the name was one of them. Called in battle only.
    virtual bool OnCharacterEvent(const std::string& /*function*/, const std::string& /*arg*/) { return false; }
    static bool InBattle();
};

}  // namespace Morrowfen
