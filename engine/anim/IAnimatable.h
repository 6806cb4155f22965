// What colour, alpha and sprite tracks drive on a target node: a drawable component (sprite
// renderer, UI image, text) implements it, so the animator needs nothing of the render layer.
#pragma once
#include <glm/vec4.hpp>
#include <string>

namespace engine {

class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual glm::vec4 GetAnimatedColor() const = 0;             // rgba, 0..1
    virtual void SetAnimatedColor(const glm::vec4& rgba) = 0;
    virtual void SetAnimatedSprite(const std::string& spriteName) = 0;
};

}  // namespace engine
