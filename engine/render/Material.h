// Materials change how a graphic is drawn: GrayScale draws its colours as greys (locked cards);
// drawOnTop puts it after everything else of the frame (above a full-screen overlay such as a
// tutorial's dim cover), still clipped by its masks.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class Shader { Default, GrayScale };

struct Material {
    std::string name;
    Shader shader = Shader::Default;
    bool drawOnTop = false;

    static const std::shared_ptr<const Material>& GrayScale();
    static const std::shared_ptr<const Material>& OnTop();
};
using MaterialRef = std::shared_ptr<const Material>;

namespace Materials {
// A registered material, else <root>/materials/<path>.json ({"shader": "GrayScale", "drawOnTop": true});
// throws AssetError naming the path when neither exists or the file is malformed.
MaterialRef Load(std::string_view path);
void Register(std::string path, MaterialRef material);
void ClearCache();
}  // namespace Materials

}  // namespace engine
