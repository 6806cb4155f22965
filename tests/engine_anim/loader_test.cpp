// Loading controllers and clips from files, and the messages bad content gives: the file and the
// JSON location of the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/AnimLoader.h"
#include "engine/anim/Animator.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Node.h"

namespace {

// Fixture that makes the loader read its text from the fixtures folder. The path handed to the
// reader is joined to TEST_FIXTURES_DIR, so the tests can use short paths such as
// "anim/good/controller", and the same short paths turn up in the expected messages.
class AnimFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader is set through a free function and so outlives the fixture object. The lambda
        // captures nothing, which means it holds no pointer into a test that has ended.
        engine::SetAnimTextReader([](std::string_view path) -> std::optional<std::string> {
            std::ifstream in(std::filesystem::path(TEST_FIXTURES_DIR) / std::string(path));
            // An empty optional stands for a file that cannot be opened, as opposed to one that
            // opens but has no text. The "not found" messages checked below rest on this
            // difference.
            if (!in) return std::nullopt;
            std::ostringstream ss;
            ss << in.rdbuf();
            return ss.str();
        });
    }
    // Takes the fixture reader out again. The AnimAssets test at the end loads from the asset
    // folder without this fixture, and would be sent to the fixtures folder if the lambda stayed
    // in place.
    void TearDown() override { engine::SetAnimTextReader(nullptr); }
};

// Runs f and hands back the text of its AnimLoadError. A load that succeeds gives "(no error)",
// which matches none of the expected messages, so a fault that goes unnoticed shows up as a plain
// string difference. Exceptions of other types are not caught here and fail the test through
// gtest.
std::string LoadError(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::AnimLoadError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(AnimFiles, ControllerWithLayersAndClipFilesLoadsAndShares) {
    auto ctl = engine::LoadAnimatorController("anim/good/controller");
    // Has to be an ASSERT, because the lines below index layers 0 and 1 and would read out of
    // range on a shorter list.
    ASSERT_EQ(ctl->layers.size(), 2u);
    const auto& base = ctl->layers[0];
    EXPECT_EQ(base.states[base.defaultState].name, "Idle");
    // defaultState is an index into the layer's states, and -1 means the layer starts in no state.
    // That is why currentStateName(1) is empty further down until Play picks one.
    EXPECT_EQ(ctl->layers[1].defaultState, -1);
    EXPECT_FLOAT_EQ(base.states[1].speed, 2.f);
    EXPECT_EQ(base.states[1].clip->events.size(), 2u);
    // One clip file used twice is loaded once; the controller is cached by path.
    EXPECT_EQ(base.states[0].clip, ctl->layers[1].states[0].clip);
    // Compares pointers: the path with and without ".json" must lead to the same cached
    // controller, not to two equal ones.
    EXPECT_EQ(engine::LoadAnimatorController("anim/good/controller.json"), ctl);

    engine::Harness h(1, 0.1);
    engine::Node* n = engine::Node::Create("n");
    auto* a = n->AddComponent<engine::Animator>();
    a->SetControllerPath("anim/good/controller");
    // Read before any step, so setting the path has to load the controller and enter the default
    // state at once.
    EXPECT_EQ(a->currentStateName(0), "Idle");
    EXPECT_EQ(a->currentStateName(1), "");
    a->Play("Blink");  // found on the second layer
    EXPECT_EQ(a->currentStateName(1), "Blink");
    // Each step is 0.1 s, so five steps bring the animation to 0.5 s. The node's position is then
    // read back to show that sampled values reach the node itself.
    h.Step(5);
    EXPECT_NEAR(n->localPosition().y, 0.5f, 1e-4);
}

TEST_F(AnimFiles, FaultsInReferencedFilesNameTheirFileAndLocation) {
    // The fault lies inside the clip, so the message names the clip file and counts its location
    // from that file's root, not from the controller that refers to it. The trailing /2 is the
    // third component of the first key's value.
    EXPECT_EQ(LoadError([] { engine::LoadAnimatorController("anim/bad/uses_broken_clip"); }),
              "anim/bad/broken_clip.json: /tracks/0/keys/0/v/2: expected a number, found a string");
    // Here the reference itself is at fault, so the controller is named, with the location of its
    // clip field, and the clip path appears only in the explanation.
    EXPECT_EQ(LoadError([] { engine::LoadAnimatorController("anim/bad/missing_clip"); }),
              "anim/bad/missing_clip.json: /states/0/clip: clip file 'anim/bad/nowhere.json' not found");
    EXPECT_EQ(LoadError([] { engine::LoadAnimatorController("anim/bad/not_there"); }),
              "anim/bad/not_there.json: animator controller not found");
}

// One row of the table below: a label for failure output, a controller text, and a fragment the
// error must contain. As only a fragment is compared, a row can leave out wording that comes from
// the JSON parser.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // after "bad.json: "
};

TEST(AnimBadContent, EveryFaultNamesItsLocation) {
    // Two kinds of location occur. Text that does not parse is placed by line and column: in the
    // first row the stray brace is character 15. Text that parses but has wrong content is placed
    // by a JSON path with indices from zero, so /states/1 is the second state. The two "too large"
    // rows show the border: 1e400 overflows a double and stops the parser, while 1e300 fits a
    // double and is refused only when it has to become a float.
    const BadCase cases[] = {
        {"syntax", "{ \"states\": [ }", "line 1, column 15"},
        {"root not object", "[1]", "/: expected an object, found an array"},
        {"missing states", "{}", "/states: missing (required)"},
        {"unknown field", R"({"states":[{"name":"A","sped":2}]})", "/states/0/sped: unknown field"},
        {"speed type", R"({"states":[{"name":"A","speed":"fast"}]})", "/states/0/speed: expected a number, found a string"},
        {"loop type", R"({"states":[{"name":"A","loop":1}]})", "/states/0/loop: expected true or false, found a number"},
        {"duplicate state", R"({"states":[{"name":"A"},{"name":"A"}]})", "/states/1/name: a second state named \"A\""},
        {"unknown default", R"({"states":[{"name":"A"}],"default":"B"})", "/default: no state named \"B\""},
        {"empty layers", R"({"layers":[]})", "/layers: expected a non-empty array of layers"},
        {"clip length missing", R"({"states":[{"name":"A","clip":{}}]})", "/states/0/clip/length: missing (required)"},
        {"negative length", R"({"states":[{"name":"A","clip":{"length":-1}}]})", "/states/0/clip/length: must not be negative"},
        {"unknown property",
         R"({"states":[{"name":"A","clip":{"length":1,"tracks":[{"property":"size","keys":[{"t":0,"v":1}]}]}}]})",
         "/states/0/clip/tracks/0/property: unknown property \"size\" (position, rotation, scale, color, alpha, sprite, active)"},
        {"keys out of order",
         R"({"states":[{"name":"A","clip":{"length":1,"tracks":[{"property":"alpha","keys":[{"t":0.5,"v":1},{"t":0.2,"v":0}]}]}}]})",
         "/states/0/clip/tracks/0/keys/1/t: keys must be in increasing time order"},
        {"key beyond the clip",
         R"({"states":[{"name":"A","clip":{"length":1,"tracks":[{"property":"alpha","keys":[{"t":1.5,"v":1}]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/t: time 1.500000 lies outside the clip (0 to 1.000000)"},
        {"wrong vector size",
         R"({"states":[{"name":"A","clip":{"length":1,"tracks":[{"property":"rotation","keys":[{"t":0,"v":[1,2]}]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/v: expected an array of 3 numbers"},
        {"mixed key sizes",
         R"({"states":[{"name":"A","clip":{"length":1,"tracks":[{"property":"position","keys":[{"t":0,"v":[1,2]},{"t":1,"v":[1,2,3]}]}]}}]})",
         "/states/0/clip/tracks/0/keys/1/v: every key of a track gives the same number of components"},
        {"bad interpolation",
         R"({"states":[{"name":"A","clip":{"length":1,"interpolation":"cubic"}}]})",
         "/states/0/clip/interpolation: unknown interpolation \"cubic\" (linear, stepped)"},
        {"event without function",
         R"({"states":[{"name":"A","clip":{"length":1,"events":[{"t":0.5}]}}]})",
         "/states/0/clip/events/0/function: missing (required)"},
        {"event past the end",
         R"({"states":[{"name":"A","clip":{"length":1,"events":[{"t":2,"function":"X"}]}}]})",
         "/states/0/clip/events/0/t: time 2.000000 lies outside the clip (0 to 1.000000)"},
        {"number too large for a double", R"({"states":[{"name":"A","speed":1e400}]})",
         "line 1, column 32 (/states/0/speed): number overflow parsing '1e400'"},
        {"number too large for a float", R"({"states":[{"name":"A","clip":{"length":1e300}}]})",
         "/states/0/clip/length: out of range for a number"},
        {"sprite key not a name",
         R"({"states":[{"name":"A","clip":{"length":1,"tracks":[{"property":"sprite","keys":[{"t":0,"v":3}]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/v: expected a sprite name, found a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parses text in memory, and "bad.json" serves only as the name put in front of messages.
        // Clips in the table are written inline, so no reader is needed and the test does without
        // the fixture.
        const std::string msg = LoadError([&] { engine::ParseAnimatorController(c.json, "bad.json"); });
        // rfind with position 0 can match only at the very start, which makes this a prefix check.
        // It also catches "(no error)".
        EXPECT_EQ(msg.rfind("bad.json: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
}

TEST(AnimAssets, SampleControllerInTheAssetFolderLoads) {
    // Controllers are cached by path, so the cache is emptied first to make the load below really
    // read the file.
    engine::ClearAnimationCache();
    auto ctl = engine::LoadAnimatorController("anim/samples/pulse");
    ASSERT_FALSE(ctl->layers.empty());
    // FindState gives an index into the states, so zero is a valid hit and the check must be "at
    // least 0", not "non-zero".
    EXPECT_GE(ctl->layers[0].FindState("Pulse"), 0);
}

}  // namespace
