// The base of every screen and popup: a component on the root of the screen's template, made once
// by PopupMgr on first show and reused for the whole run.
//
// Its hooks, in slot order, and when they run:
//   creation hook  (the component's Awake)      once: LoadPrefab, GetAllComponents, SetUIEvents,
//                                                AddDelegateEvent, RegisterSelf, then OnCreated
//   first-frame    (Start)                       once, before the first frame: the click sound is
//                                                added to every button active then, then OnFirstFrame
//   shown          (OnEnable)                    each time it becomes active: RegisterSelf, OnShown
//   hidden         (OnDisable)                   each time it becomes inactive: OnHidden
//   destruction    (OnDestroy)                   RemoveDelegateEvent, every subscription released,
//                                                then OnDestroyed
// The base bodies run first by construction: screens override the On... extensions and the named
// steps, never the component lifecycle itself.
//
// A screen binds its elements through `Bind` (a missing or mistyped element fails the show with the
// template's path, the element's name and the type expected), listens through `Listen` (tokens the
// screen owns and releases with itself, so no callback can reach a freed screen), and wraps late
// callbacks (timers, rewarded videos) in `IfShown` / `IfAlive`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/framework/UIBinder.h"

namespace engine {
class Button;
}

namespace TalvexFramework {

class BaseUI : public engine::Component {
public:
    // The template path named in binding errors while a screen is being made (PopupMgr sets it
    // around the spawn that creates an instance).
    struct ScopedTemplatePath {
        explicit ScopedTemplatePath(std::string path);
        ~ScopedTemplatePath();
        std::string previous;
    };

    void Awake() final;
    void Start() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    // Layout hooks (no screen uses them; part of every screen's interface).
    virtual void MoveUpContent() {}

    // The binding error of the creation hook, "" when the screen bound every element.
    const std::string& bindError() const { return bindError_; }
    const std::string& templatePath() const { return templatePath_; }
    // How many times the screen was shown; a callback made during one showing checks it.
    uint64_t showCount() const { return showCount_; }
    bool isShown() const;

    // Returns the screen's own root element to the pool (its close button).
    void Close();

    // `fn` runs later only if this screen still exists and is still in the same showing.
    std::function<void()> IfShown(std::function<void()> fn);
    // `fn` runs later only if this screen still exists (hidden or not).
    std::function<void()> IfAlive(std::function<void()> fn);

protected:
    BaseUI() = default;
    BaseUI(const BaseUI& o) : engine::Component(o) {}

    virtual void OnCreated() {}
    // Stores this instance in UIMgr, for screens other code reaches there. Runs in the creation hook
    // and again in every shown hook, so the registry always names the instance last shown (a
    // second instance made while the first was visible would otherwise leave it naming a hidden one).
    virtual void RegisterSelf() {}
    virtual void OnFirstFrame() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnDestroyed() {}

    virtual void LoadPrefab() {}
    virtual void GetAllComponents() {}
    virtual void SetUIEvents() {}
    virtual void ButtonOnclickDefaultEvent() {}
    virtual void AddDelegateEvent() {}
    virtual void RemoveDelegateEvent() {}
    virtual void AlignFooterWithBanner() {}

    // Element binding over the screen's whole tree.
    const UIBinder& Bind() const { return binder_; }
    template <class T>
    T* Bind(std::string_view name) const {
        return binder_.Get<T>(name);
    }
    engine::Node* BindNode(std::string_view name) const { return binder_.Node(name); }

    // A subscription the screen holds until it is destroyed (event hub, widget signals).
    void Listen(engine::Subscription s) { subscriptions_ += std::move(s); }
    // A button's click action, held like any subscription.
    void OnClick(engine::Button* button, std::function<void()> fn);

private:
    UIBinder binder_{nullptr, ""};
    std::string templatePath_;
    std::string bindError_;
    uint64_t showCount_ = 0;
    engine::SubscriptionList subscriptions_;
};

}  // namespace TalvexFramework
