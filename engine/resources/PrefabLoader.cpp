/*
 * Builds a node tree from prefab JSON by mutual recursion. BuildDocument fetches a parsed document
 * from Doc, hands its root object to BuildNode and finally resolves the references its components
 * left pending. BuildNode creates a node, or calls BuildDocument when the object names a template,
 * then lets ApplyFields set the fields, read the components and build the children through
 * BuildNode again. Impl carries the parsed documents and the chain of open templates through one
 * Build. Errors in the JSON text are turned into PrefabError with a line and column.
 */
#include "engine/resources/PrefabLoader.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonText.h"
#include "engine/resources/PrefabError.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Identical siblings one child may stand for: far more than any screen needs, few enough that a
// typing slip ("repeat": 200000000) fails at once instead of building for minutes.
constexpr int kMaxRepeat = 1000;

// Must escape as JsonView does, so that pointers made here and there agree.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return out;
}

// Unlike JsonView::PointerTo, an empty key still adds a segment, which an override keyed "" needs
// to be told apart from the "overrides" object itself.
std::string At(const std::string& pointer, std::string_view key) { return pointer + "/" + Escape(key); }

// 1-based line and column of a byte offset.
std::pair<int, int> LineColumn(const std::string& text, size_t byte) {
    int line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The start of the token that ends at `last` (nlohmann reports where it stopped reading).
size_t TokenStart(const std::string& text, size_t last) {
    if (text.empty()) return 0;
    // The parser may stop at the end of the text, one past the last character.
    last = std::min(last, text.size() - 1);
    // These characters cover numbers and the words true, false and null. The cast matters because
    // isalnum is undefined for negative char values.
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'; };
    // On a closing quote, walk back to the quote that opened the string, passing over those
    // preceded by a backslash. Without an opening quote the position stays where it was.
    if (text[last] == '"') {
        size_t j = last;
        while (j > 0) {
            --j;
            if (text[j] == '"' && (j == 0 || text[j - 1] != '\\')) return j;
        }
        return last;
    }
    // In {"a": -1.5e999} with `last` on the final 9, at index 13, this walks back to the '-' at
    // index 6.
    size_t j = last;
    while (j > 0 && word(text[j]) && word(text[j - 1])) --j;
    return j;
}

// Supplies the default name of a document's root: "Common/Button" gives "Button".
std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The working state of one Build call, dropped when it returns or throws.
struct PrefabLoader::Impl {
    PrefabLoader& self;
    // BuildDocument keeps references into this map while nested templates add entries, so it needs
    // a container whose elements stay put on insertion, as std::map guarantees.
    std::map<std::string, std::pair<std::string, json>> docs;  // path -> (file, parsed)
    std::vector<std::string> chain;                           // templates being built, outermost first

    const std::pair<std::string, json>& Doc(const std::string& path, const std::string& refFile,
                                            const std::string& refPointer) {
        // A template used many times is read, parsed and listed in files_ once per Build.
        auto it = docs.find(path);
        if (it != docs.end()) return it->second;
        std::optional<Document> d = self.source_(path);
        if (!d) {
            // An empty refFile means Build itself asked for the path, so there is no referring
            // field to blame.
            if (refFile.empty()) throw PrefabError("prefabs/" + path + ".json", "", "no such prefab");
            throw PrefabError(refFile, refPointer, "template \"" + path + "\" not found");
        }
        self.files_.push_back(d->file);
        json parsed;
        try {
            parsed = ParseJsonText(d->text);
        } catch (const JsonTextError& e) {
            // Steps back from the count of bytes read to the last byte read. The guard keeps 0
            // from wrapping around as an unsigned offset.
            const auto [line, column] = LineColumn(d->text, TokenStart(d->text, e.byte() > 0 ? e.byte() - 1 : 0));
            if (!e.detail().starts_with("syntax error"))  // a value out of range: say which
                throw PrefabError(d->file, e.pointer(), e.detail(), line, column);
            throw PrefabError(d->file, "", e.detail(), line, column);
        }
        if (!parsed.is_object()) throw PrefabError(d->file, "", "a prefab is a JSON object (one node)");
        return docs.emplace(path, std::make_pair(d->file, std::move(parsed))).first->second;
    }

    // Builds the prefab document at `path` as a child of `parent` (detached into *owner when null).
    Node* BuildDocument(const std::string& path, const std::string& refFile, const std::string& refPointer,
                        Node* parent, std::unique_ptr<Node>* owner) {
        // With a naming b and b naming a, the chain is [a, b] when a comes up again, and the
        // message reads "a -> b -> a". Using one template for several siblings is fine, because
        // each is popped when finished.
        if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
            std::string cycle;
            for (const auto& c : chain) cycle += c + " -> ";
            throw PrefabError(refFile, refPointer, "template cycle: " + cycle + path);
        }
        const auto& [file, doc] = Doc(path, refFile, refPointer);
        chain.push_back(path);
        // Each document has its own list, so a nested template's references are settled before the
        // document using it continues.
        std::vector<PrefabContext::Pending> pending;
        PrefabContext ctx(path, pending);
        Node* root = BuildNode(doc, file, "", LastSegment(path), -1, parent, nullptr, owner, ctx, false);
        // References inside a document point into that document, complete before anyone overrides it.
        for (auto& p : pending) {
            // Runs after the whole document is built, so a component may refer to a node that
            // appears later in it. An empty path or "." means the scope root itself.
            Node* target = p.path.empty() || p.path == "." ? p.scopeRoot : p.scopeRoot->FindPath(p.path);
            if (!target)
                throw PrefabError(p.file, p.pointer, "no node \"" + p.path + "\" below \"" + p.scopeRoot->name() + "\"");
            if (!p.assign(target))
                throw PrefabError(p.file, p.pointer, "node \"" + p.path + "\" lacks the component this field needs");
        }
        chain.pop_back();
        return root;
    }

    // One node object (and its subtree). `scope` is the root of the document it is written in (null:
    // this node is that root). `repeatIndex` >= 0 replaces "{i}" in its name.
    Node* BuildNode(const json& obj, const std::string& file, const std::string& pointer, const std::string& defaultName,
                    int repeatIndex, Node* parent, Node* scope, std::unique_ptr<Node>* owner, PrefabContext& ctx,
                    bool isChild) {
        if (!obj.is_object()) throw PrefabError(file, pointer, "expected a node object");
        JsonView view(obj, file, pointer);
        Node* n = nullptr;
        const bool fromTemplate = obj.contains("template");
        if (fromTemplate) {
            std::string tpl;
            view.Get("template", tpl);
            if (tpl.empty()) view.Fail("template", "empty template path");
            // The copy is built straight under `parent`, or into *owner when there is none, and
            // the fields of this object are then applied on top of it.
            n = BuildDocument(PrefabLoader::Normalise(tpl), file, At(pointer, "template"), parent, owner);
        } else if (parent) {
            n = Node::Create(defaultName, parent);
        } else {
            *owner = Node::NewDetached(defaultName);
            n = owner->get();
        }
        // Descendants written in this document inherit this scope. A template's own nodes were
        // built with the template's root as theirs.
        if (!scope) scope = n;
        // Comes before the overrides, so that they can also reach children this object has just
        // appended.
        ApplyFields(*n, view, repeatIndex, fromTemplate, scope, ctx);
        if (obj.contains("overrides")) {
            if (!fromTemplate) view.Fail("overrides", "\"overrides\" needs a \"template\" to patch");
            const json* ov = view.Raw("overrides");
            if (!ov->is_object()) view.Fail("overrides", "expected an object of node paths");
            for (auto it = ov->begin(); it != ov->end(); ++it) {
                const std::string where = At(At(pointer, "overrides"), it.key());
                Node* target = it.key().empty() || it.key() == "." ? n : n->FindPath(it.key());
                if (!target) throw PrefabError(file, where, "no node \"" + it.key() + "\" below \"" + n->name() + "\"");
                if (!it->is_object()) throw PrefabError(file, where, "expected an object of node fields");
                JsonView patch(*it, file, where);
                // The scope stays that of the document containing the override, not of the
                // template being patched. The index -1 leaves "{i}" in a name as it is.
                ApplyFields(*target, patch, -1, true, scope, ctx);
                // ApplyFields never reads "template", "overrides" or "repeat", so any of them
                // inside an override is rejected here.
                patch.CheckAllUsed();
            }
        }
        // The count was already consumed by the parent's ApplyFields; marking it keeps
        // CheckAllUsed from reporting it.
        if (isChild)
            view.Skip("repeat");
        else if (obj.contains("repeat"))
            view.Fail("repeat", "\"repeat\" belongs to children only");
        view.CheckAllUsed();
        return n;
    }

    // The node fields of `view` onto `n`. With `merge`, components of a type the node has are read
    // again (the template's values stay where the new object says nothing).
    void ApplyFields(Node& n, JsonView& view, int repeatIndex, bool merge, Node* scope, PrefabContext& ctx) {
        // A field that is absent leaves the node alone, so a template copy keeps the values it was
        // built with.
        std::string name;
        if (view.Get("name", name)) {
            // Replaces each occurrence: "slot{i}" at index 3 becomes "slot3". The loop ends
            // because the digits put in cannot form "{i}" again.
            if (repeatIndex >= 0)
                for (size_t at; (at = name.find("{i}")) != std::string::npos;) name.replace(at, 3, std::to_string(repeatIndex));
            n.SetName(name);
        }
        bool active = true;
        if (view.Get("active", active)) n.SetActive(active);
        if (const json* layer = view.Raw("layer")) {
            int value = -1;
            if (layer->is_string()) {
                // A negative result means that no layer has this name.
                value = Layers::NameToLayer(layer->get<std::string>());
                if (value < 0) view.Fail("layer", "unknown layer \"" + layer->get<std::string>() + "\"");
            } else if (layer->is_number_integer()) {
                // FitsInt has to come first, as it guards the get<int> calls after it.
                if (!FitsInt(*layer) || layer->get<int>() < 0 || layer->get<int>() > 31)
                    view.Fail("layer", "a layer number is 0..31");
                value = layer->get<int>();
            } else {
                view.Fail("layer", "expected a layer name or number");
            }
            n.SetLayer(value);
        }
        glm::vec3 v3{0.f};
        if (view.Get("position", v3)) n.SetLocalPosition(v3);
        if (view.Has("rotation")) {
            view.Get("rotation", v3);
            // The vec3 read accepts two numbers and fills z with 0, which is refused for
            // rotations. It has already established that the value is an array, so size() counts
            // its elements.
            if (view.Raw("rotation")->size() != 3) view.Fail("rotation", "expected 3 numbers (Euler degrees)");
            n.SetLocalEulerAngles(v3);
        }
        if (const json* scale = view.Raw("scale")) {
            if (scale->is_number()) {
                if (!FitsFloat(scale->get<double>())) view.Fail("scale", "out of range: " + scale->dump());
                n.SetLocalScale(glm::vec3(scale->get<float>()));
            } else {
                view.Get("scale", v3);
                // The vec3 read leaves z at 0, which would flatten the node: [2, 3] becomes (2, 3,
                // 1).
                if (scale->size() == 2) v3.z = 1.f;
                n.SetLocalScale(v3);
            }
        }
        // Components are read before the children exist, which is why references to nodes are left
        // pending until the document is complete.
        if (const json* comps = view.Raw("components")) {
            if (!comps->is_array()) view.Fail("components", "expected an array of component objects");
            for (size_t k = 0; k < comps->size(); ++k) ReadComponent(n, (*comps)[k], view, At(view.pointer(), "components") + "/" + std::to_string(k), merge, scope, ctx);
        }
        if (const json* kids = view.Raw("children")) {
            if (!kids->is_array()) view.Fail("children", "expected an array of node objects");
            for (size_t k = 0; k < kids->size(); ++k) {
                const json& child = (*kids)[k];
                const std::string where = At(view.pointer(), "children") + "/" + std::to_string(k);
                int count = 1;
                bool repeated = false;
                // A child that is not an object passes on with a count of 1, and BuildNode reports
                // it.
                if (child.is_object() && child.contains("repeat")) {
                    const json& r = child["repeat"];
                    // The unsigned test comes first because a huge unsigned value read as signed
                    // could turn negative; such a value should get the upper limit message below.
                    if (!r.is_number_integer() || (!r.is_number_unsigned() && r.get<json::number_integer_t>() < 0))
                        throw PrefabError(view.file(), where + "/repeat", "expected a count of 0 or more");
                    if (!FitsInt(r) || r.get<int>() > kMaxRepeat)
                        throw PrefabError(view.file(), where + "/repeat",
                                          "at most " + std::to_string(kMaxRepeat) + " copies, found " + r.dump());
                    count = r.get<int>();
                    repeated = true;
                }
                // A count of 0 builds nothing, so the child's other fields are not examined
                // either. Copies are numbered from 0, while an unrepeated child passes -1 and
                // keeps any "{i}" in its name.
                for (int i = 0; i < count; ++i)
                    BuildNode(child, view.file(), where, "Node", repeated ? i : -1, &n, scope, nullptr, ctx, true);
            }
        }
    }

    void ReadComponent(Node& n, const json& obj, JsonView& parent, const std::string& pointer, bool merge, Node* scope,
                       PrefabContext& ctx) {
        if (!obj.is_object()) throw PrefabError(parent.file(), pointer, "expected a component object");
        JsonView view(obj, parent.file(), pointer);
        std::string type;
        // There is no field to point at, so the error names the component object itself.
        if (!view.Get("type", type)) view.Fail("", "a component needs a \"type\"");
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (!entry) {
            std::string known;
            for (const auto& k : ComponentRegistry::Names()) known += (known.empty() ? "" : ", ") + k;
            view.Fail("type", "unknown component type \"" + type + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
        }
        // Only template copies and overrides reuse an existing component. On a fresh node each
        // entry creates its own, even when types repeat.
        Component* c = merge ? ComponentRegistry::FindOn(n, *entry) : nullptr;
        if (!c) c = entry->create(n);
        // Tells the context which node and scope the coming read belongs to, so it must precede
        // the reader.
        ctx.Enter(&n, scope);
        // A type without a reader accepts no field but "type"; anything else fails the check
        // below.
        if (entry->read) entry->read(*c, view, ctx);
        view.CheckAllUsed();
    }
};

PrefabLoader::PrefabLoader(Source source) : source_(std::move(source)) {}
PrefabLoader::~PrefabLoader() = default;

// Gives every spelling of a path one key, which the document map, the cycle check and the prefab
// cache depend on: ".\UI\UIHome.json" becomes "UI/UIHome". Backslashes are converted first so that
// the prefix tests see them as slashes.
std::string PrefabLoader::Normalise(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (p.starts_with("./")) p.erase(0, 2);
    while (p.starts_with("/")) p.erase(0, 1);
    if (p.ends_with(".json")) p.resize(p.size() - 5);
    return p;
}

std::unique_ptr<Node> PrefabLoader::Build(std::string_view path) {
    // Cleared at the start, so after a failed build the list holds what that attempt read.
    files_.clear();
    // Parsed documents are not carried over between builds; a rebuild asks the source again and so
    // picks up edited files.
    Impl impl{*this, {}, {}};
    std::unique_ptr<Node> root;
    impl.BuildDocument(Normalise(path), "", "", nullptr, &root);
    return root;
}

}  // namespace engine
