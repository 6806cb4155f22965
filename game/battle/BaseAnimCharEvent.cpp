/*
 * Turns named animation events into calls on the character above the model or into sounds. Awake
 * looks up the character and the sound sources, OnAnimationEvent picks the handler by name, and
 * names it does not know go to the subclass hook OnCharacterEvent.
 */
#include "battle/BaseAnimCharEvent.h"

#include "battle/BaseCharacter.h"
#include "battle/BattleStats.h"
#include "core/StaticVariable.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

namespace {
engine::AudioSource* SoundUnder(engine::Node* n, const char* name) {
    engine::Node* s = n->FindTransformRecursive(name);
    return s ? s->GetComponent<engine::AudioSource>() : nullptr;
}
void PlaySource(engine::AudioSource* s) {
    if (s) s->Play();
}
}  // namespace

bool BaseAnimCharEvent::InBattle() { return TalvexFramework::StaticVariable::isInBattle; }

void BaseAnimCharEvent::Awake() {
    // References that are already set stay; the search fills the empty ones alone.
    if (!parentControll) parentControll = node()->GetComponentInParent<BaseCharacter>();
    if (!soundAttack) soundAttack = SoundUnder(node(), "soundAttack");
    if (!otherSound1) otherSound1 = SoundUnder(node(), "otherSound1");
    if (!otherSound2) otherSound2 = SoundUnder(node(), "otherSound2");
}

void BaseAnimCharEvent::RemapReferences(const engine::CloneMap& m) {
    // A pointer left out here would go on naming an object of the source, and Awake would not
    // correct it because it is not null.
    parentControll = m.Remap(parentControll);
    soundAttack = m.Remap(soundAttack);
    otherSound1 = m.Remap(otherSound1);
    otherSound2 = m.Remap(otherSound2);
}

void BaseAnimCharEvent::OnAnimationEvent(const std::string& function, const std::string& arg) {
    // Sounds are handled before the battle check, so a model shown outside a battle can still play
    // them.
    if (function == "PlayAttackSound") return PlayAttackSound();
    if (function == "PlayOtherSound1") return PlayOtherSound1();
    if (function == "PlayOtherSound2") return PlayOtherSound2();
    if (!InBattle() || !parentControll) return;
    // The returned calls run before the scope is destroyed, so it covers the handler's whole work,
    // subclass events included.
    battle::DamageScope scope(parentControll);
    if (function == "Attack") return Attack();
    if (function == "SpawnProjectile") return SpawnProjectile();
    if (function == "EndAnimEvent") return EndAnimEvent(arg);
    if (function == "OnEndAnimDead") return OnEndAnimDead();
    OnCharacterEvent(function, arg);
}

void BaseAnimCharEvent::Attack() {
    if (InBattle() && parentControll) parentControll->DirectAttack();
}

void BaseAnimCharEvent::SpawnProjectile() {
    if (InBattle() && parentControll) parentControll->SpawnProjectile();
}

void BaseAnimCharEvent::EndAnimEvent(const std::string& animName) {
    if (InBattle() && parentControll) parentControll->EndAnimEvent(animName);
}

void BaseAnimCharEvent::OnEndAnimDead() {
    if (InBattle() && parentControll) parentControll->OnEndAnimDead();
}

void BaseAnimCharEvent::PlayAttackSound() { PlaySource(soundAttack); }
void BaseAnimCharEvent::PlayOtherSound1() { PlaySource(otherSound1); }
void BaseAnimCharEvent::PlayOtherSound2() { PlaySource(otherSound2); }

}  // namespace Morrowfen
