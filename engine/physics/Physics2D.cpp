/*
 * Forwards static query and setting calls to the physics world of the current scene world, keeping
 * no state of its own. The world is looked up on every call, so settings such as gravity belong to
 * that world and do not carry over when another becomes current. CircleCast and OverlapPoint are
 * built on the list-returning calls, turning an empty list into an empty hit or null.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
PhysicsWorld2D& W() { return PhysicsWorld2D::OfCurrent(); }
}  // namespace

RaycastHit2D Physics2D::Raycast(const glm::vec2& o, const glm::vec2& d, float dist, uint32_t mask) {
    return W().Raycast(o, d, dist, mask);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(const glm::vec2& o, const glm::vec2& d, float dist, uint32_t mask) {
    return W().RaycastAll(o, d, dist, mask);
}
RaycastHit2D Physics2D::CircleCast(const glm::vec2& o, float r, const glm::vec2& d, float dist, uint32_t mask) {
    // The flag trims the list to its nearest hit, but the sweep still tests each candidate, so
    // this costs about as much as CircleCastAll.
    auto hits = W().CircleCastAll(o, r, d, dist, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}
std::vector<RaycastHit2D> Physics2D::CircleCastAll(const glm::vec2& o, float r, const glm::vec2& d, float dist,
                                                   uint32_t mask) {
    return W().CircleCastAll(o, r, d, dist, mask, false);
}
Collider2D* Physics2D::OverlapPoint(const glm::vec2& p, uint32_t mask) {
    // Here the flag does stop the search at the first match, which comes in broad-phase order
    // rather than by distance.
    auto all = W().OverlapPointAll(p, mask, true);
    return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(const glm::vec2& p, uint32_t mask) {
    return W().OverlapPointAll(p, mask, false);
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(const glm::vec2& c, float r, uint32_t mask) {
    return W().OverlapCircleAll(c, r, mask);
}
void Physics2D::SyncTransforms() { W().Sync(); }
glm::vec2 Physics2D::gravity() { return W().gravity(); }
void Physics2D::SetGravity(const glm::vec2& g) { W().SetGravity(g); }
bool Physics2D::queriesHitTriggers() { return W().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { W().hitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return W().startInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { W().startInColliders = on; }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { W().SetIgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return W().IgnoresLayerCollision(a, b); }

}  // namespace engine
