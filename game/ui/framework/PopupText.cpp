/*
 * Binds the message's text element when the instance is created, then on each showing replays the
 * pop animation, while PopupMgr supplies the words and the timed return to the pool.
 */
#include "ui/framework/PopupText.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "pool/SimplePool.h"

namespace TalvexFramework {

void PopupText::GetAllComponents() { txt_content = Bind<engine::Text>("txt_content"); }

void PopupText::SetContent(const std::string& content) { txt_content->SetText(content); }

void PopupText::OnShown() {
    // A short pop: the message grows in from 60 % and settles.
    engine::Node* box = txt_content->node()->parent() ? txt_content->node()->parent() : node();
    // A reused instance still has the full scale of its last showing, so the start size is set
    // each time.
    box->SetLocalScale(glm::vec3(0.6f));
    engine::Tweens::Scale(box, glm::vec3(1.f), 0.18f).SetEase(engine::Ease::OutBack).SetUnscaled();
}

void PopupText::Despawn() { SimplePool::Despawn(node()); }

}  // namespace TalvexFramework
