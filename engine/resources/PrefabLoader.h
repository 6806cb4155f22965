// Prefab JSON -> a detached Node tree. A prefab document is one node object; defaults are omitted:
//
//   {
//     "name": "UIHome",                 // default: the file's name
//     "active": false,                  // default true
//     "layer": "UI",                    // a layer name or number; default 0 ("Default")
//     "position": [0, 1.5, 0],          // local; [x, y] means z = 0; default 0
//     "rotation": [0, 90, 0],           // local Euler degrees; default 0
//     "scale": 2,                       // a number or [x, y, z] ([x, y]: z = 1); default 1
//     "components": [ {"type": "Image", "color": "#ff8800"} ],   // registered types, their fields
//     "children": [
//       {"name": "slot{i}", "repeat": 6, "position": [1, 0, 0]},  // 6 siblings slot0 .. slot5
//       {"template": "Common/Button", "name": "bt_close",          // a copy of another prefab ...
//        "position": [4, 0, 0],                                    // ... whose root fields are replaced,
//        "components": [ {"type": "Button", "interactable": false} ],  // components merged by type,
//        "children": [ ... ],                                      // children appended,
//        "overrides": { "icon/label": {"active": false} } }        // and descendants patched by path
//     ]
//   }
//
// "repeat" belongs to children only ("{i}" in the name is replaced by the index); "overrides" belongs
// to nodes that name a template; an override object takes the node fields above (components merge,
// children append, no "template"). Every misspelt field, unknown component type, missing template,
// wrong value kind or template cycle is an error naming the file and the JSON pointer.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class PrefabLoader {
public:
    struct Document {
        std::string file;  // named in errors
        std::string text;
    };
    // Reads the document of a prefab path, or nothing when there is none.
    using Source = std::function<std::optional<Document>(std::string_view path)>;

    explicit PrefabLoader(Source source);
    ~PrefabLoader();

    // Builds the prefab at `path` and the templates it names; throws PrefabError.
    std::unique_ptr<Node> Build(std::string_view path);
    // The files read by the last Build: the prefab's own, then every template's.
    const std::vector<std::string>& filesRead() const { return files_; }

    // Resource paths are normalised: "UI/UIHome.json" and "UI/UIHome" name the same prefab.
    static std::string Normalise(std::string_view path);

private:
    struct Impl;
    Source source_;
    std::vector<std::string> files_;
};

}  // namespace engine
