// The three collider shapes: box (size), circle (radius), capsule (size and direction: a vertical
// capsule is size.x wide with round caps of radius size.x / 2 and size.y tall overall).
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(BoxCollider2D)
    BoxCollider2D() : Collider2D(ColliderShape2D::Box) {}
    // The size is stored without marking the shape dirty, since a collider entering a world gets
    // fresh runtime state whose shapeDirty starts out true.
    explicit BoxCollider2D(const glm::vec2& size) : Collider2D(ColliderShape2D::Box) { size_ = size; }
    const glm::vec2& size() const { return size_; }
    // Size is in the node's local units: the sync multiplies it by the node's absolute scale, so
    // size (2, 1) at scale 3 gives a box 6 by 3.
    void SetSize(const glm::vec2& s) {
        size_ = s;
        MarkShapeDirty();
    }
};

class CircleCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(CircleCollider2D)
    CircleCollider2D() : Collider2D(ColliderShape2D::Circle) {}
    explicit CircleCollider2D(float radius) : Collider2D(ColliderShape2D::Circle) { radius_ = radius; }
    float radius() const { return radius_; }
    // The radius follows the larger of the node's x and y scales, because the world shape stays a
    // true circle.
    void SetRadius(float r) {
        radius_ = r;
        MarkShapeDirty();
    }
};

class CapsuleCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(CapsuleCollider2D)
    CapsuleCollider2D() : Collider2D(ColliderShape2D::Capsule) { size_ = {0.5f, 1.f}; }
    CapsuleCollider2D(const glm::vec2& size, CapsuleDirection2D dir) : Collider2D(ColliderShape2D::Capsule) {
        size_ = size;
        direction_ = dir;
    }
    const glm::vec2& size() const { return size_; }
    void SetSize(const glm::vec2& s) {
        size_ = s;
        MarkShapeDirty();
    }
    CapsuleDirection2D direction() const { return direction_; }
    // Turning a capsule swaps the roles of the size components: horizontally, size.x is the
    // overall length and size.y the thickness.
    void SetDirection(CapsuleDirection2D d) {
        direction_ = d;
        MarkShapeDirty();
    }
};

}  // namespace engine
