// Text resources by bare name, prefab loading (children, components, templates with overrides,
// repeats, references), error locations and the debug hot reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Test component with one field for each kind of value the prefabs here set: whole number, float,
// text, colour and a reference to another node.
class Marker : public Component {
public:
    ENGINE_COMPONENT(Marker)
    int hp = 0;
    // Not zero, so that a prefab that omits speed can be seen to keep this default.
    float speed = 1.f;
    std::string label;
    glm::vec4 color{1.f};
    Node* target = nullptr;
    // Called when a node tree is copied. The copied pointer still leads to the original node, and
    // Remap swaps it for the matching node of the copy; without this, a copy's target would point
    // back into its template.
    void RemapReferences(const CloneMap& m) override { target = m.Remap(target); }
};

// Has no fields and is registered without a reader; tests only ask whether a node has one.
class Tag : public Component {
public:
    ENGINE_COMPONENT(Tag)
};

const fs::path kFixtures = TEST_FIXTURES_DIR;

class ResourcesTest : public ::testing::Test {
protected:
    // Runs once per suite, and HotReloadTest inherits it, so both names can be registered twice in
    // one process. Registration has to allow that.
    static void SetUpTestSuite() {
        // Reads a Marker from its JSON object. A key that is absent leaves the field as it was,
        // which gives defaults on a new component and lets an override change only some fields of
        // a component that came from a template. A key not read here, such as "hpp", is reported
        // as an unknown field.
        ComponentRegistry::Register<Marker>("Marker", [](Marker& m, JsonView& v, PrefabContext& ctx) {
            v.Get("hp", m.hp);
            v.Get("speed", m.speed);
            v.Get("label", m.label);
            v.Get("color", m.color);
            // The JSON holds a path such as "arm/hand", which the context turns into a node
            // pointer; a path that leads nowhere is an error at this key.
            ctx.NodeRef(v, "target", m.target);
        });
        ComponentRegistry::Register<Tag>("Tag");
    }
    // Roots are global and searched in this order. They are set before each test because some
    // tests change them.
    void SetUp() override { Resources::SetRoots({kFixtures, kFixtures / "root2"}); }
    // Puts the default roots back, so later tests do not find the fixtures by accident.
    void TearDown() override { Resources::ResetRoots(); }

    // Loads a prefab that must fail and returns the error by value, so a test can check several
    // parts of it. If the load succeeds, the failure is recorded and an empty error returned, and
    // the caller's checks still run. An exception of another type passes through.
    static PrefabError LoadError(const std::string& path) {
        try {
            Resources::LoadPrefab(path);
        } catch (const PrefabError& e) {
            return e;
        }
        ADD_FAILURE() << path << " loaded without an error";
        return PrefabError("", "", "");
    }
    // Direct children only, in sibling order, so one comparison checks names, count and order.
    static std::vector<std::string> ChildNames(const Node* n) {
        std::vector<std::string> out;
        for (size_t i = 0; i < n->childCount(); ++i) out.push_back(n->GetChild(i)->name());
        return out;
    }
};

TEST_F(ResourcesTest, TextByBareNameFollowsTheSearchOrder) {
    EXPECT_EQ(Resources::LoadText("dataCharacter"), "id,name\n1,Chicken\n");  // first root wins
    EXPECT_EQ(Resources::LoadText("only2"), "only in the second root\n");
    EXPECT_EQ(Resources::LoadText("dup"), "from the csv\n");  // .csv before .txt
    EXPECT_EQ(Resources::LoadText("dataChest"), "{\"rewards\": []}\n");
    EXPECT_EQ(Resources::LoadText("notes"), "plain text at the root\n");
    EXPECT_EQ(Resources::LoadText("dup.txt"), "from the txt\n");  // a name with its extension
    // Bare names are searched in a root's data folder too. FindText gives an optional path, empty
    // when nothing matches, so it may be dereferenced only for a text known to exist.
    EXPECT_EQ(*Resources::FindText("only2"), kFixtures / "root2" / "data" / "only2.csv");
}

TEST_F(ResourcesTest, MissingTextReadsEmptyAndPathsCannotClimbOut) {
    EXPECT_EQ(Resources::LoadText("dataNothing"), "");
    EXPECT_FALSE(Resources::FindText("dataNothing"));
    EXPECT_EQ(Resources::LoadText("../engine_resources/fixtures/notes"), "");
    // Joining a root with an absolute path yields the absolute path alone, dropping the root, so
    // such names have to be refused outright.
    EXPECT_EQ(Resources::LoadText((kFixtures / "notes").string()), "");  // absolute
    EXPECT_EQ(Resources::LoadText(""), "");
    // Stepping out of prefabs would still end inside the root, yet the lookup finds nothing.
    EXPECT_FALSE(Resources::Find("prefabs/../notes.txt"));
    EXPECT_TRUE(Resources::Find("prefabs/Basic.json"));
}

TEST_F(ResourcesTest, DefaultRootsComeFromTheEnvironmentOrTheBuild) {
    // Drops the roots from SetUp; while they are set, the environment would not be consulted.
    Resources::ResetRoots();
    ::setenv("MORROWFEN_ASSETS", "/tmp/a:/tmp/b", 1);
    // The variable holds a list parted by colons, and its order is the search order.
    EXPECT_EQ(Resources::Roots(), (std::vector<fs::path>{"/tmp/a", "/tmp/b"}));
    ::unsetenv("MORROWFEN_ASSETS");
    // No second reset is needed after the variable is removed: the earlier answer was not kept,
    // and the environment is read on each call while no roots are set.
    const auto roots = Resources::Roots();
    // Stops the test before the two elements are indexed.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], fs::path(MORROWFEN_ASSETS_DIR));
    EXPECT_EQ(roots[1], fs::path(MORROWFEN_GEN_ASSETS_DIR));
}

TEST_F(ResourcesTest, PrefabWithNestedChildrenAndComponents) {
    const Node* root = Resources::LoadPrefab("Basic");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Basic");
    EXPECT_EQ(root->layer(), 5);
    // A loaded prefab is a template outside any world; only a copy made by Instantiate enters the
    // scene, as checked at the end.
    EXPECT_FALSE(root->inScene());
    EXPECT_EQ(root->localPosition(), glm::vec3(1, 2, 3));
    const Marker* m = root->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hp, 10);
    EXPECT_EQ(m->speed, 1.f);  // omitted: default
    EXPECT_EQ(m->label, "root");
    // An alpha byte of 128 becomes 128 / 255, about 0.50196. The tolerance is tight enough to tell
    // that from 0.5.
    EXPECT_NEAR(m->color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(m->color.r, 1.f);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"body", "legs"}));
    const Node* body = root->Find("body");
    EXPECT_NEAR(body->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(body->localScale(), glm::vec3(2.f));
    const Node* head = root->FindPath("body/head");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->activeSelf());
    EXPECT_EQ(head->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_NE(head->GetComponent<Tag>(), nullptr);
    EXPECT_EQ(root->Find("legs")->localScale(), glm::vec3(1, 1, -1));
    EXPECT_EQ(root->Find("legs")->layer(), 9);

    // Compares pointers: the name with and without its extension has to lead to one cache entry.
    EXPECT_EQ(Resources::LoadPrefab("Basic.json"), root);  // cached, same template
    VirtualClock clock;
    // Instantiate is static and is given no world, so a world has to exist before the call.
    World world(&clock);
    Node* copy = World::Instantiate(*root);
    EXPECT_TRUE(copy->inScene());
    EXPECT_EQ(copy->GetComponent<Marker>()->hp, 10);
    EXPECT_FALSE(copy->FindPath("body/head")->activeInHierarchy());
}

TEST_F(ResourcesTest, TemplateOverridesRootFieldsDescendantsAndMergesComponents) {
    const Node* v = Resources::LoadPrefab("Variant");
    EXPECT_EQ(v->name(), "bt_close");
    EXPECT_EQ(v->localPosition(), glm::vec3(5, 0, 0));  // kept from the template
    // The template's Marker and the one in the overriding file must end up as one component.
    // Adding a second would leave GetComponent to pick one of them.
    ASSERT_EQ(v->GetComponents<Marker>().size(), 1u);   // merged, not added
    const Marker* m = v->GetComponent<Marker>();
    EXPECT_EQ(m->hp, 7);
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->label, "button");
    // In the template this pointer leads to Button's own label. Building the variant copies the
    // nodes, and Marker::RemapReferences moves the pointer to the copy's label.
    EXPECT_EQ(m->target, v->FindPath("icon/label"));  // a template's reference points into the copy
    EXPECT_NE(v->GetComponent<Tag>(), nullptr);
    EXPECT_EQ(ChildNames(v), (std::vector<std::string>{"icon", "shadow", "badge"}));
    const Node* label = v->FindPath("icon/label");
    EXPECT_EQ(label->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(label->GetComponent<Marker>()->label, "CLOSE");
    EXPECT_TRUE(v->Find("shadow")->activeSelf());
    // Overriding a descendant changes only the fields given: shadow becomes active but keeps its
    // child.
    EXPECT_NE(v->FindPath("shadow/blur"), nullptr);

    // Templates are cached and shared, so overrides must be applied to a copy. Had they been
    // written into Button, it would now show hp 7, the label CLOSE and an active shadow.
    const Node* button = Resources::LoadPrefab("Common/Button");  // the template itself is untouched
    EXPECT_EQ(button->name(), "Button");
    EXPECT_EQ(button->GetComponent<Marker>()->hp, 3);
    EXPECT_EQ(button->FindPath("icon/label")->GetComponent<Marker>()->label, "text");
    EXPECT_FALSE(button->Find("shadow")->activeSelf());
}

TEST_F(ResourcesTest, RepeatMakesIdenticalSiblings) {
    const Node* p = Resources::LoadPrefab("Panel");
    // Three, two and two copies, in file order. Numbered names count from 0; the last pair shares
    // one name, which siblings are allowed to do.
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"slot0", "slot1", "slot2", "bt0", "bt1", "same", "same"}));
    for (int i = 0; i < 3; ++i) {
        const Node* slot = p->GetChild(static_cast<size_t>(i));
        // Copies are not spread out: all three keep the position written once in the file.
        EXPECT_EQ(slot->localPosition(), glm::vec3(1, 0, 0));
        EXPECT_NE(slot->GetComponent<Tag>(), nullptr);
    }
    EXPECT_NE(p->FindPath("bt1/icon/label"), nullptr);
    // Each copy's reference has to lead into that copy. Checking the second one shows that it does
    // not point at the label of bt0.
    EXPECT_EQ(p->Find("bt1")->GetComponent<Marker>()->target, p->FindPath("bt1/icon/label"));
}

TEST_F(ResourcesTest, NodeReferencesResolveInTheirPrefabAndFollowCopies) {
    const Node* r = Resources::LoadPrefab("Refs");
    // One reference goes down to a descendant and the next goes up to the root, so both must
    // resolve whatever the order in which nodes are built.
    EXPECT_EQ(r->GetComponent<Marker>()->target, r->FindPath("arm/hand"));
    EXPECT_EQ(r->FindPath("arm/hand")->GetComponent<Marker>()->target, r);
    // This path is relative to the nested template and not to the outer prefab, where "icon/label"
    // would have to be "inner/icon/label".
    EXPECT_EQ(r->Find("inner")->GetComponent<Marker>()->target, r->FindPath("inner/icon/label"));

    VirtualClock clock;
    World world(&clock);
    Node* copy = World::Instantiate(*r);
    // Instantiating copies once more, so the pointer has to move again, to the hand of this copy
    // and not the one in r.
    EXPECT_EQ(copy->GetComponent<Marker>()->target, copy->FindPath("arm/hand"));
}

TEST_F(ResourcesTest, ErrorsNameTheFileAndWhereInIt) {
    struct Case {
        const char* prefab;
        // Not always the prefab that was asked for: loading Bad/CycleA reports Bad/CycleB.json,
        // because the link that closes the cycle is there.
        const char* file;     // the file that holds the fault
        // Array indices count from 0, and "~1" stands for a slash inside a key, so
        // "/overrides/icon~1lable" is the single key "icon/lable" under overrides.
        const char* pointer;  // its JSON pointer
        const char* message;  // part of the message
    };
    const Case cases[] = {
        {"Bad/UnknownField", "Bad/UnknownField.json", "/children/1/components/0/hpp", "unknown field \"hpp\""},
        {"Bad/UnknownComponent", "Bad/UnknownComponent.json", "/children/0/components/1/type",
         "unknown component type \"Sprit\""},
        {"Bad/UnknownNodeField", "Bad/UnknownNodeField.json", "/children/0/postion", "unknown field \"postion\""},
        {"Bad/WrongKind", "Bad/WrongKind.json", "/children/0/components/0/hp", "whole number"},
        {"Bad/BadOverride", "Bad/BadOverride.json", "/overrides/icon~1lable", "no node \"icon/lable\""},
        {"Bad/BadRef", "Bad/BadRef.json", "/components/0/target", "no node \"nowhere/else\""},
        {"Bad/MissingTemplate", "Bad/MissingTemplate.json", "/children/0/template", "template \"Common/Nope\" not found"},
        {"Bad/RepeatAtRoot", "Bad/RepeatAtRoot.json", "/repeat", "children only"},
        {"Bad/OverrideTemplate", "Bad/OverrideTemplate.json", "/overrides/icon/template", "unknown field \"template\""},
        {"Bad/CycleA", "Bad/CycleB.json", "/children/0/children/0/template",
         "template cycle: Bad/CycleA -> Bad/CycleB -> Bad/CycleA"},
        {"Bad/IntTooBig", "Bad/IntTooBig.json", "/children/0/components/0/hp", "out of range for a whole number"},
        {"Bad/FloatTooBig", "Bad/FloatTooBig.json", "/children/0/position", "out of range for a number"},
        {"Bad/RepeatHuge", "Bad/RepeatHuge.json", "/children/0/repeat", "at most 1000 copies"},
    };
    for (const Case& c : cases) {
        const PrefabError e = LoadError(c.prefab);
        // The error holds the whole path, which depends on where the fixtures lie, so only its end
        // is compared.
        EXPECT_TRUE(e.file().ends_with(c.file)) << c.prefab << ": " << e.file();
        EXPECT_EQ(e.pointer(), c.pointer) << c.prefab;
        EXPECT_NE(e.message().find(c.message), std::string::npos) << c.prefab << ": " << e.message();
        // These faults are found after the text has parsed, so what() gives the file and the
        // pointer with no line or column between them.
        EXPECT_NE(std::string(e.what()).find(std::string(c.file) + ": " + c.pointer), std::string::npos) << e.what();
    }
}

TEST_F(ResourcesTest, NumberTooLargeForADoubleNamesItsLineColumnAndPointer) {
    // 1e400 is beyond the largest double, about 1.8e308, so it fails while the text is being
    // parsed. That is why a line and column are known here, unlike for values that parse and then
    // do not fit their field, such as Bad/IntTooBig.
    const PrefabError e = LoadError("Bad/NumberOverflow");
    EXPECT_EQ(e.pointer(), "/children/0/scale");
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("Bad/NumberOverflow.json:2:26: /children/0/scale: number overflow parsing '1e400'"),
              std::string::npos)
        << e.what();
}

TEST_F(ResourcesTest, SyntaxErrorsGiveLineAndColumnAndNothingIsCached) {
    const PrefabError e = LoadError("Bad/Syntax");
    EXPECT_TRUE(e.file().ends_with("Bad/Syntax.json"));
    EXPECT_EQ(e.line(), 4);
    EXPECT_EQ(e.column(), 3);
    EXPECT_NE(std::string(e.what()).find("Bad/Syntax.json:4:3: syntax error"), std::string::npos) << e.what();
    // The second call checks by itself: LoadError records a failure if the prefab now loads.
    LoadError("Bad/Syntax");  // a failed prefab is read again (and fails again), not cached half-built

    // A missing prefab throws the same error type as a faulty one, while PrefabExists answers
    // false without throwing.
    const PrefabError missing = LoadError("Nope/Nothing");
    EXPECT_NE(missing.message().find("no such prefab"), std::string::npos);
    EXPECT_FALSE(Resources::PrefabExists("Nope/Nothing"));
    EXPECT_TRUE(Resources::PrefabExists("Common/Button"));
    // A path that climbs out of the prefab folder has to fail as well; LoadError does the
    // checking.
    LoadError("../fixtures/prefabs/Basic");
}

// A prefab folder of its own the test may edit.
class HotReloadTest : public ResourcesTest {
protected:
    fs::path dir;
    // Replaces the base SetUp without calling it, so the only root is this folder and the shared
    // fixtures cannot be found.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("morrowfen_reload_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // LoadPrefab looks under prefabs, and an ofstream does not create missing folders.
        fs::create_directories(dir / "prefabs");
        Resources::SetRoots({dir});
    }
    void TearDown() override {
        ResourcesTest::TearDown();
        fs::remove_all(dir);
    }
    // Writes a prefab and sets its modification time by hand. Two writes in quick succession can
    // get the same time and look unchanged, so each later write in a test passes a larger
    // secondsAhead: 0, then 5, then 10.
    void Write(const std::string& name, const std::string& text, int secondsAhead) {
        const fs::path p = dir / "prefabs" / (name + ".json");
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the next line sets the time. Closing it later could change the time again.
        std::ofstream(p) << text;
        fs::last_write_time(p, fs::file_time_type::clock::now() + std::chrono::seconds(secondsAhead));
    }
};

TEST_F(HotReloadTest, ChangedFilesAndTheirTemplatesAreRebuilt) {
    Write("Base", R"({"components": [{"type": "Marker", "hp": 1}]})", 0);
    // User holds a copy of Base as its child b, so it depends on a file that is not its own.
    Write("User", R"({"children": [{"template": "Base", "name": "b"}]})", 0);
    const Node* base = Resources::LoadPrefab("Base");
    const Node* user = Resources::LoadPrefab("User");
    // Nothing was written since the two loads, so there is nothing to rebuild.
    EXPECT_TRUE(Resources::ReloadChanged().empty());

    Write("Base", R"({"components": [{"type": "Marker", "hp": 2}]})", 5);
    // Only Base was written, but User must be listed too, since its child b was copied from the
    // old Base. The list is sorted because its order is not part of what is tested.
    auto reloaded = Resources::ReloadChanged();
    std::sort(reloaded.begin(), reloaded.end());
    EXPECT_EQ(reloaded, (std::vector<std::string>{"Base", "User"}));
    EXPECT_EQ(Resources::LoadPrefab("User")->Find("b")->GetComponent<Marker>()->hp, 2);
    // Pointers taken before the reload stay valid and keep their old values; new values are seen
    // only by loading again.
    EXPECT_EQ(user->Find("b")->GetComponent<Marker>()->hp, 1);  // the old template is still there
    // The old template still exists, so its address cannot have been reused and a different
    // pointer does mean a new template.
    EXPECT_NE(Resources::LoadPrefab("Base"), base);

    std::vector<std::string> errors;
    // The sink writes to a local vector through a reference, so it has to be removed before the
    // vector goes out of scope.
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    // The comma after 3 makes this invalid JSON, and the time 10 seconds ahead marks it as newer
    // than the last version.
    Write("Base", R"({"components": [{"type": "Marker", "hp": 3,}]})", 10);
    // Already after the broken write, yet this still returns the cached template: LoadPrefab does
    // not look for changes, only ReloadChanged does.
    const Node* before = Resources::LoadPrefab("Base");
    EXPECT_TRUE(Resources::ReloadChanged().empty());
    // Removed before any ASSERT can leave the test early, which would keep the sink alive with a
    // dangling reference.
    SetLogSink({});
    EXPECT_EQ(Resources::LoadPrefab("Base"), before);  // a broken edit keeps the working template
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Base.json:1:"), std::string::npos) << errors[0];
}

}  // namespace
