/*
 * Feeds the scene loader and reader broken or oversized input and checks that a refusal gives its
 * reason and leaves what was there before. A table of bad scene files is loaded over a running
 * city, and a build list in a temporary folder is replaced by malformed ones. Large or deep
 * documents go to SceneReader, either to parse, which applies its limits to the text, or to the
 * building of scenes and templates, which has limits of its own. Messages are compared as text, so
 * a change of wording has to be made here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "SceneTestSupport.h"
#include "platform/scene/SceneReader.h"

namespace bl::scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct BadScene {
    const char* scene;    // its name in the fixture build list
    const char* message;  // how the one error line starts
};

std::ostream& operator<<(std::ostream& out, const BadScene& c) { return out << c.scene; }

// Each message is a prefix, so a parser's further detail may follow it. It leads from the outside
// in: the file, the object's path, then component and field, and within a list of records the
// index, as in BusStop.route: [1]: wait. Where templates are nested, the path runs on through
// them, as /Loop/Inner/Again does. The entries named "file" fail before any JSON is read, because
// the path is refused or nothing is there.
const BadScene kBadScenes[] = {
    {"syntax",
     "Scene 'scenes/bad/syntax.json' could not be loaded: line 3, column 26: syntax error while "
     "parsing object"},
    {"unknown class",
     "Scene 'scenes/bad/unknown_class.json' could not be loaded: /Stop: unknown component class "
     "'CheckPoint'"},
    {"unknown field",
     "Scene 'scenes/bad/unknown_field.json' could not be loaded: /Stop, BusStop: unknown field "
     "'numbr'"},
    {"wrong field type",
     "Scene 'scenes/bad/wrong_field_type.json' could not be loaded: /Stop, BusStop.number: "
     "expected an integer"},
    {"wrong key type",
     "Scene 'scenes/bad/wrong_key_type.json' could not be loaded: /Stop, position: expected a "
     "list of 3 numbers"},
    {"unresolved object",
     "Scene 'scenes/bad/unresolved_object.json' could not be loaded: /Level 1/Stop 2, "
     "BusStop.sign: no object at '/Nope'"},
    {"unresolved component",
     "Scene 'scenes/bad/unresolved_component.json' could not be loaded: /Stop, BusStop.next: no "
     "suitable component on '/Level 1'"},
    {"unresolved in record",
     "Scene 'scenes/bad/unresolved_in_record.json' could not be loaded: /Stop, BusStop.route: "
     "[1]: marker: no object at '/Gone'"},
    {"refused value",
     "Scene 'scenes/bad/refused_value.json' could not be loaded: /Stop, BusStop.wait: -1 is "
     "refused: a stop cannot wait a negative time"},
    {"refused in record",
     "Scene 'scenes/bad/refused_in_record.json' could not be loaded: /Stop, BusStop.route: [1]: "
     "wait: -0.5 is refused: a waypoint cannot wait a negative time"},
    {"unknown key",
     "Scene 'scenes/bad/unknown_key.json' could not be loaded: /Stop: unknown key 'colour'"},
    {"unknown top key",
     "Scene 'scenes/bad/unknown_top_key.json' could not be loaded: unknown key 'object'"},
    {"nameless",
     "Scene 'scenes/bad/nameless.json' could not be loaded: /Level 1, children[1]: an object "
     "needs a \"name\""},
    {"missing template",
     "Scene 'scenes/bad/missing_template.json' could not be loaded: /Depot, template "
     "'Prefabs/Nope': there is no file 'resources/Prefabs/Nope.json' in the content folder"},
    {"template cycle",
     "Scene 'scenes/bad/template_cycle.json' could not be loaded: /Loop/Inner/Again (template "
     "'Prefabs/LoopB'), template 'Prefabs/LoopA': the template includes itself (Prefabs/LoopA -> "
     "Prefabs/LoopB -> Prefabs/LoopA)"},
    {"broken template",
     "Scene 'scenes/bad/broken_template.json' could not be loaded: /Depot, template "
     "'Prefabs/Broken': line 1, column 36: syntax error"},
    {"two-root template",
     "Scene 'scenes/bad/two_root_template.json' could not be loaded: /Depot, template "
     "'Prefabs/Pair': a scene entry places a template with exactly one root object; this one "
     "has 2"},
    {"kept child",
     "Scene 'scenes/bad/kept_child.json' could not be loaded: /Parent/Child, keepAcrossLoads: "
     "only a root object can be kept across loads"},
    {"template dots",
     "Scene 'scenes/bad/template_dots.json' could not be loaded: /Depot, template '../secret': "
     "the path '../secret' climbs out with '..'"},
    {"template symlink",
     "Scene 'scenes/bad/template_symlink.json' could not be loaded: /Depot, template 'Outside': "
     "the path 'resources/Outside.json' leads outside the content folder"},
    {"template nul",
     "Scene 'scenes/bad/template_nul.json' could not be loaded: /Depot, template "
     "'Prefabs/Stop\\x00.json': the path 'Prefabs/Stop\\x00.json' contains a NUL character"},
    {"file dots",
     "Scene '../secret.json' could not be loaded: the path '../secret.json' climbs out with '..'"},
    {"file absolute",
     "Scene '/etc/passwd' could not be loaded: the path '/etc/passwd' is absolute"},
    {"file backslash",
     "Scene 'scenes\\city.json' could not be loaded: the path 'scenes\\city.json' contains a "
     "backslash; paths use '/'"},
    {"file missing",
     "Scene 'scenes/nowhere.json' could not be loaded: there is no file 'scenes/nowhere.json' in "
     "the content folder"},
};

class BadSceneFile : public SceneFixture, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneFile, IsRefusedWithOneErrorLineAndTheRunningSceneStays) {
    start("City");
    // Starting the city may leave entries of its own, so both records are emptied; what they hold
    // afterwards comes from the refused load.
    journal.clear();
    engine.log().clear();
    EXPECT_FALSE(loader.load(GetParam().scene));
    EXPECT_FALSE(loader.swapPending());
    // If a swap had been queued after all, a frame would give it the chance to happen, so one of
    // no length runs before the old scene is checked.
    engine.runFrame(0);
    ASSERT_EQ(errors().size(), 1u) << ::testing::PrintToString(errors());
    EXPECT_THAT(errors().front(), StartsWith(GetParam().message));
    EXPECT_EQ(engine.activeScene().name(), "City");
    EXPECT_NE(engine.activeScene().find("/Level 1/Stop 1"), nullptr);
    EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadSceneFile, ::testing::ValuesIn(kBadScenes),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // "two-root template" becomes two_root_template. Scene names that
                             // differ only in other characters would clash. The cast keeps isalnum
                             // defined for negative char values.
                             std::string name = param.param.scene;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A build list of its own in a folder of its own, so each case can be written there.
class BuildListTest : public ::testing::Test {
protected:
    // Static, since it runs as a member initializer while the fixture is still being built.
    // mkdtemp changes the string in place, so it has to be writable.
    static fs::path freshFolder() {
        std::string pattern = (fs::temp_directory_path() / "busline-build-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(root); }

    // Declared before the loader because members are built in this order and the loader takes
    // root, engine and registry.
    fs::path root = freshFolder();
    Engine engine;
    Registry registry;
    SceneLoader loader{engine, registry, root};
};

TEST_F(BuildListTest, MalformedListIsRefusedAndTheOldOneKept) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule. The last one stops after 12 characters, so the parser reports
    // column 13, one past the end.
    const Case cases[] = {
        {R"({"scenes": [{"index": 0, "name": "A"}, {"index": 0, "name": "B"}]})",
         "scenes[1]: build index 0 is listed twice"},
        {R"({"scenes": [{"index": 0, "name": "A"}, {"index": 1, "name": "A"}]})",
         "scenes[1]: the name 'A' is listed twice"},
        {R"({"scenes": [{"index": -1, "name": "A"}]})",
         "scenes[0], index: expected a whole number from 0 up"},
        {R"({"scenes": [{"index": 1.5, "name": "A"}]})",
         "scenes[0], index: expected a whole number from 0 up"},
        {R"({"scenes": [{"index": 0}]})", "scenes[0]: an entry needs a \"name\""},
        {R"({"scenes": [{"index": 0, "name": "A", "path": "a.json"}]})",
         "scenes[0]: unknown key 'path'"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": 3}]})",
         "scenes[0], file: expected a path under content/, or null"},
        {R"({"levels": []})", "unknown key 'levels'"},
        {R"({"scenes": [)", "line 1, column 13: syntax error"},
    };
    writeFile(root / "build.json", R"({"scenes": [{"index": 0, "name": "Startup"}]})");
    ASSERT_TRUE(loader.readBuildList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine.log().clear();
        writeFile(root / "build.json", c.text);
        EXPECT_FALSE(loader.readBuildList());
        ASSERT_EQ(engine.log().lines().size(), 1u);
        EXPECT_THAT(
            engine.log().lines().front().text,
            StartsWith(std::string("The build list 'build.json' could not be read: ") + c.reason));
        // A list is taken whole or not at all: the first case has a valid entry ahead of its bad
        // one, and even that entry must not show up here.
        ASSERT_EQ(loader.buildList().size(), 1u);
        EXPECT_EQ(loader.buildList().front().name, "Startup");
    }
}

TEST_F(BuildListTest, MissingListIsReported) {
    EXPECT_FALSE(loader.readBuildList());
    EXPECT_THAT(linesAt(engine.log(), LogLevel::Error),
                ElementsAre("The build list 'build.json' could not be read: there is no file "
                            "'build.json' in the content folder"));
}

// Input built to exhaust the stack or the memory is refused with the reason.
class AbsurdInput : public ::testing::Test {
protected:
    static std::string nested(const std::string& open, const std::string& close, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    }

    Engine engine;
    Registry registry;
    Scene scene{engine, "Absurd", -1};
};

TEST_F(AbsurdInput, DeepJsonIsRefusedWithoutRecursingThroughIt) {
    std::string error;
    // A parser that called itself for each level could exhaust the stack on 200000 brackets, so
    // the depth has to be refused while they are read. 200 levels stay under the limit.
    EXPECT_FALSE(SceneReader::parse(nested("[", "]", 200000), error).has_value());
    EXPECT_EQ(error, "the JSON nests deeper than 256 levels");
    EXPECT_TRUE(SceneReader::parse(nested("[", "]", 200), error).has_value());
}

TEST_F(AbsurdInput, TooManyPartsAreRefusedWhileReading) {
    // Object entries and components count wherever the layout places them, and so do the
    // lists and objects inside a field's value: a field of empty records once took gigabytes
    // before the file was refused.
    const auto many = [](const std::string& before, const std::string& item,
                         const std::string& after, size_t count) {
        std::string text = before;
        for (size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + item;
        return text + after;
    };
    struct Case {
        std::string what;
        std::string text;
        std::string error;  // empty: read
    };
    // One more than the cap, for cases where only the items count. A root entry around the items
    // is a part itself, so kMaxParts children or components are then enough to go over.
    const size_t over = SceneReader::kMaxParts + 1;
    const std::string parts = "more than 100000 objects and components";
    const std::string nested =
        "more than 100000 objects, components and lists or objects in "
        "their fields";
    // Left open inside the list p; the closers ]}]}]} end p, the component, the component list,
    // the root entry, the object list and the document. Root entry, component and p are already
    // three parts, which is why kMaxParts - 3 empty lists still fit.
    const std::string field = R"({"objects": [{"name": "r", "components": [{"type": "T", "p": [)";
    // A record in the field makes three parts: itself, its children list and the object in that.
    // With over at 100001, over / 3 is 33333 records, so 99999 parts plus the three around them
    // come to 100002. Plain numbers are not parts and run into the separate limit on values. The
    // type T needs no registration, as parse is given no registry.
    const std::vector<Case> cases = {
        {"root entries", many(R"({"objects": [)", R"({"name": "o"})", "]}", over), parts},
        {"children",
         many(R"({"objects": [{"name": "r", "children": [)", R"({"name": "c"})", "]}]}",
              SceneReader::kMaxParts),
         parts},
        {"components",
         many(R"({"objects": [{"name": "r", "components": [)", R"({"type": "T"})", "]}]}",
              SceneReader::kMaxParts),
         parts},
        {"exactly the cap",
         many(R"({"objects": [)", R"({"name": "o"})", "]}", SceneReader::kMaxParts), ""},
        {"records in a field",
         many(field, R"({"name": "x", "children": [{"name": "y"}]})", "]}]}]}", over / 3), nested},
        {"empty objects in a field", many(field, "{}", "]}]}]}", over), nested},
        {"empty lists in a field", many(field, "[]", "]}]}]}", over), nested},
        {"as many lists in a field as fit", many(field, "[]", "]}]}]}", SceneReader::kMaxParts - 3),
         ""},
        {"numbers in a field", many(field, "0", "]}]}]}", SceneReader::kMaxValues + 1),
         "more than 1000000 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const bool read = SceneReader::parse(c.text, error).has_value();
        EXPECT_EQ(read, c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AbsurdInput, DuplicateKeysKeepTheLastValueAsBefore) {
    std::string error;
    // The second "a" replaces a number by an object, so nothing of the earlier value may remain.
    // The expected document comes from Json::parse on the same text without the repeat.
    auto document =
        SceneReader::parse(R"({"a": 1, "b": [true, null, 2.5, "x"], "a": {"c": -3}})", error);
    ASSERT_TRUE(document.has_value()) << error;
    EXPECT_EQ(*document, Json::parse(R"({"a": {"c": -3}, "b": [true, null, 2.5, "x"]})"));
}

TEST_F(AbsurdInput, DeepObjectTreeIsRefused) {
    Json entry = {{"name", "n"}};
    // Each pass wraps the tree in one more parent, which gives kMaxDepth + 6 levels, or 70 with
    // the limit at 64. Written as text that is about 140 nested brackets, under parse's 256, so
    // the builder needs this check of its own.
    for (int i = 0; i < SceneReader::kMaxDepth + 5; ++i)
        entry = {{"name", "n"}, {"children", {entry}}};
    SceneReader reader(registry, nullptr);
    SceneReader::Result built = reader.buildScene({{"objects", {entry}}}, scene);
    EXPECT_THAT(built.error, HasSubstr("objects nest deeper than 64 levels"));
    EXPECT_TRUE(built.roots.empty());
}

TEST_F(AbsurdInput, TemplatesThatMultiplyWithoutEndAreCutShort) {
    // Each level places the next ten times: a million objects from seven small templates.
    std::vector<std::shared_ptr<const Json>> levels;
    for (int level = 0; level < 7; ++level) {
        Json root = {{"name", "t"}, {"children", Json::array()}};
        // Level 6 gets no children, which ends the chain; T0 to T5 place ten each, so there would
        // be 10 to the sixth power leaves.
        for (int i = 0; i < 10 && level < 6; ++i) {
            root["children"].push_back(
                {{"name", "c" + std::to_string(i)}, {"template", "T" + std::to_string(level + 1)}});
        }
        levels.push_back(std::make_shared<const Json>(Json{{"objects", {root}}}));
    }
    // The path's last character is the level, so "T3" yields levels[3]; one digit is enough for
    // seven templates.
    SceneReader reader(registry, [&](std::string_view path, std::string&) {
        return levels.at(static_cast<size_t>(path.back() - '0'));
    });
    SceneReader::Result built = reader.buildTemplate("T0", scene, nullptr);
    // Every template holds at most 11 entries, so the count has to run on across nested templates;
    // a count that began anew in each one would never reach the cap.
    EXPECT_THAT(built.error, HasSubstr("more than 100000 objects and components"));
}

}  // namespace
}  // namespace bl::scenetest
