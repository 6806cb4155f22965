/*
 * Carries a screen through its life: Awake binds its parts and subscribes its events, each
 * enabling counts a new showing, and destruction drops the subscriptions. A binding error is kept
 * in bindError_, and the later hooks check it so that a screen without its parts runs none of its
 * own code. Callbacks that may come late are wrapped by IfShown or IfAlive.
 */
#include "ui/framework/BaseUI.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "pool/SimplePool.h"
#include "ui/framework/UIAccess.h"

namespace TalvexFramework {

namespace {

std::string& CurrentTemplatePath() {
    static std::string path;
    return path;
}

}  // namespace

// The old path is kept and put back, so creating one screen inside another's creation leaves the
// outer path intact.
BaseUI::ScopedTemplatePath::ScopedTemplatePath(std::string path) : previous(std::exchange(CurrentTemplatePath(), std::move(path))) {}
BaseUI::ScopedTemplatePath::~ScopedTemplatePath() { CurrentTemplatePath() = std::move(previous); }

void BaseUI::Awake() {
    // Screens live in the one main world for the whole run, so surviving scene changes needs nothing.
    templatePath_ = CurrentTemplatePath().empty() ? node()->name() : CurrentTemplatePath();
    binder_ = UIBinder(node(), templatePath_);
    try {
        LoadPrefab();
        GetAllComponents();
        SetUIEvents();
        AddDelegateEvent();
        RegisterSelf();
        OnCreated();
    } catch (const UIBindError& e) {
        // A half-bound screen must never run: it drops what it subscribed and stays inert; the show
        // that made it reports the fault.
        bindError_ = e.what();
        subscriptions_.Clear();
        engine::LogError(std::string("screen: ") + e.what());
    }
}

void BaseUI::Start() {
    if (!bindError_.empty()) return;
    for (engine::Button* b : node()->GetComponentsInChildren<engine::Button>())
        Listen(b->onClick.Subscribe([] { ui::PlaySound(SoundID::SoundButtonClick, true); }));
    OnFirstFrame();
}

void BaseUI::OnEnable() {
    // Counted on every enabling, because IfShown tells one showing from the next by this number.
    ++showCount_;
    if (!bindError_.empty()) return;
    RegisterSelf();
    OnShown();
}

void BaseUI::OnDisable() {
    if (bindError_.empty()) OnHidden();
}

void BaseUI::OnDestroy() {
    if (bindError_.empty()) RemoveDelegateEvent();
    subscriptions_.Clear();
    if (bindError_.empty()) OnDestroyed();
}

bool BaseUI::isShown() const { return node()->activeInHierarchy(); }

void BaseUI::Close() { SimplePool::Despawn(node()); }

std::function<void()> BaseUI::IfShown(std::function<void()> fn) {
    engine::Weak<BaseUI> self(this);
    const uint64_t showing = showCount_;
    return [self, showing, fn = std::move(fn)] {
        BaseUI* ui = self.Get();
        // A callback made in showing 3 does nothing in showing 4, even though the same screen
        // object is up again.
        if (ui && ui->showCount_ == showing && ui->isShown() && fn) fn();
    };
}

std::function<void()> BaseUI::IfAlive(std::function<void()> fn) {
    engine::Weak<BaseUI> self(this);
    return [self, fn = std::move(fn)] {
        if (self.Get() && fn) fn();
    };
}

void BaseUI::OnClick(engine::Button* button, std::function<void()> fn) { Listen(button->onClick.Subscribe(std::move(fn))); }

}  // namespace TalvexFramework
