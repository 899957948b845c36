// Scene, template and project files written by an attacker: every one gives a
// clear error naming the file, and none crashes, hangs or leaves objects behind.
#include "platform/anim/AnimatorController.h"
#include "platform/core/BehaviourType.h"
#include "platform/data/ProjectFile.h"
#include "platform/vcam/NoiseProfile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Has a field of each kind the cases aim at: int, float, object reference, template reference and
// list of ints.
class Target : public Behaviour {
public:
    int count = 0;
    float size = 1;
    Ref<SceneObject> target;
    Ref<SceneObject> prefab;
    std::vector<int> counts;
    // These names are the JSON keys the cases use, so renaming one here would turn its case into
    // an unknown-member error.
    void fields(FieldVisitor& v) override {
        v("count", count);
        v("size", size);
        v("target", target);
        v("prefab", prefab);
        v("counts", counts);
    }
};

// Runs during static initialization, so the type is known before any test starts; the comma
// expression merely supplies a value for the constant.
const bool registered = (BehaviourTypes::Register<Target>("HostileTarget"), true);

// Nested(2, "[", "", "]") gives "[[]]". Space is reserved up front because some cases go 200,000
// levels deep.
std::string Nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string s;
    s.reserve(depth * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Places the given members after the type in a one-object scene, so the text must hold at least
// one complete member, such as "count": 1.
std::string WithTarget(const std::string& fields) {
    return R"({"objects": [{"behaviours": [{"type": "HostileTarget", )" + fields + "}]}]}";
}

// The cast matters where char is signed: a UTF-8 byte above 0x7f would be negative and be taken
// for a control character. Newlines count too, so a passing error is a single line.
bool HasControl(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

class HostileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("volley_hostile_" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates");
        std::ofstream(dir / "templates" / "ok.json") << R"({"name": "Ok"})";
        // Names itself through "./", so a check that compared the paths as written would not
        // notice the loop.
        std::ofstream(dir / "templates" / "spell.json")
            << R"({"template": "templates/./spell.json"})";
        // Links to an endless device; a loader that followed it would not reach an end of file.
        fs::create_symlink("/dev/zero", dir / "templates" / "zero.json");
        fs::create_symlink("/etc/hostname", dir / "templates" / "outside.json");
        // Larger than any data file may be; sparse, so it costs no disk.
        std::ofstream(dir / "templates" / "huge.json").close();
        // 16u << 20 is 16777216, the limit quoted in the errors, and the extra byte makes this the
        // smallest file that is too large.
        fs::resize_file(dir / "templates" / "huge.json", (16u << 20) + 1);
        w = std::make_unique<TestWorld>(1, 1.0 / 60, dir.string());
    }
    void TearDown() override {
        // The world uses this folder as its assets, so it is torn down before the folder is
        // deleted.
        w.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<TestWorld> w;
};

// One input with a label for failure messages and a piece of text its error must contain; shared
// by the scene and project tests.
struct HostileCase {
    const char* what;
    std::string json;
    const char* expected;
};

TEST_F(HostileLoaderTest, HostileScenesAndTemplatesAreRefusedWithAClearError) {
    // Real nested children, 10,000 deep against a limit of 128, so a reader that recursed freely
    // could run out of stack.
    const std::string deepChildren =
        R"({"objects": [)" + Nested(10000, R"({"children": [)", "{}", "]}") + "]}";
    const std::string deepRefs = WithTarget(R"("target": )" + Nested(200000, "[", "", "]"));
    // Numbers one past a power of two are used because wrapping would hide them: layer 4294967297
    // would become 1, a valid layer, and 2^64 would become 0. The expected text often includes the
    // position, as in column 28, which is where 1e400 begins in that line.
    const HostileCase cases[] = {
        {"a number beyond a double", R"({"objects": [{"position": [1e400, 0, 0]}]})",
         "bad.json: a number beyond the range of a double at line 1, column 28"},
        {"a double beyond a float", WithTarget(R"("size": 1e300)"), "within the range of a float"},
        {"1e19 in an int", WithTarget(R"("count": 1e19)"), "fits in 32 bits"},
        {"-1e19 in an int", WithTarget(R"("count": -1e19)"), "fits in 32 bits"},
        {"2^64 in an int", WithTarget(R"("count": 18446744073709551616)"), "fits in 32 bits"},
        {"2^32 + 1 in a list of ints", WithTarget(R"("counts": [1, 4294967297])"),
         "/counts/1: expected a whole number that fits in 32 bits"},
        {"layer 4294967297", R"({"objects": [{"layer": 4294967297}]})",
         "/objects/0/layer: expected a layer name from the project file or a number 0..31"},
        {"children 10,000 deep", deepChildren, "nested deeper than 128 levels at line 1"},
        {"reference arrays 200,000 deep", deepRefs, "nested deeper than 128 levels"},
        {"a template that climbs out", R"({"objects": [{"template": "../../../etc/passwd"}]})",
         "leads out of the assets folder"},
        {"a template that climbs out midway",
         R"({"objects": [{"template": "templates/../../x.json"}]})", "leads out"},
        {"an absolute template path", R"({"objects": [{"template": "/dev/zero"}]})",
         "an absolute path"},
        {"a template field that climbs out", WithTarget(R"("prefab": "../../etc/passwd")"),
         "/prefab: template \"../../etc/passwd\" could not be loaded"},
        {"a template path with a NUL", R"({"objects": [{"template": "templates/ok.json\u0000x"}]})",
         "control characters"},
        {"a link to a device", R"({"objects": [{"template": "templates/zero.json"}]})",
         "through a link"},
        {"a link out of the folder", R"({"objects": [{"template": "templates/outside.json"}]})",
         "through a link"},
        {"a file past the size limit", R"({"objects": [{"template": "templates/huge.json"}]})",
         "larger than the limit of 16777216 bytes"},
        {"a template that instances itself under another spelling",
         R"({"objects": [{"template": "templates/spell.json"}]})", "instances itself"},
        {"an escape sequence in a key", R"({"objects": [{"\u001b[2J\n": 1}]})",
         "/objects/0/\\x1b[2J\\x0a: unknown member \"\\x1b[2J\\x0a\""},
        {"an escape sequence in a type",
         R"({"objects": [{"behaviours": [{"type": "\u001b]0;x\u0007"}]}]})",
         "unknown behaviour type \"\\x1b]0;x\\x07\""},
        {"raw control bytes in broken JSON", "{\"objects\": [\x1b[2J\x07", "not valid JSON"},
    };
    for (const HostileCase& c : cases) {
        // Taken afresh for each case. Equal counts afterwards show that a load failing halfway,
        // after some objects were built, removed them all again.
        size_t live = HandleTable::LiveCount();
        int scenes = (*w)->scenes().sceneCount();
        std::string error = w->LoadError(c.json, "bad.json");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": got " << error;
        EXPECT_FALSE(HasControl(error)) << c.what << ": " << error;
        EXPECT_EQ((*w)->scenes().sceneCount(), scenes) << c.what;
        EXPECT_EQ(HandleTable::LiveCount(), live) << c.what;
    }
}

TEST_F(HostileLoaderTest, ScenePathsStayInsideTheAssetsFolder) {
    // Keeps the expected errors out of the test output; switched back on below because the setting
    // is shared by the whole process.
    Log::SetEcho(false);
    const std::pair<const char*, const char*> cases[] = {
        {"../../../etc/passwd", "leads out of the assets folder"},
        {"/etc/passwd", "an absolute path"},
        {"templates/zero.json", "through a link"},
        {"templates/huge.json", "larger than the limit"},
        {"templates", "not a regular file"},
        {"nothing/here.json", "cannot open"},
    };
    for (auto [path, expected] : cases) {
        std::string error;
        EXPECT_EQ((*w)->scenes().LoadSceneNow(path, &error), nullptr) << path;
        EXPECT_NE(error.find(expected), std::string::npos) << path << ": " << error;
    }
    Log::SetEcho(true);
    std::string error;
    // An ordinary template in the same folder still loads, so the refusals above are not caused by
    // the folder itself.
    EXPECT_NE((*w)->scenes().LoadTemplate("templates/ok.json", &error), nullptr) << error;
}

TEST_F(HostileLoaderTest, HostileProjectFilesAreRefusedAndChangeNothing) {
    // Most cases pair a valid scene list with a fault elsewhere, so applying the list before the
    // rest is checked would show up. One fault lies in a section the game does not read, which
    // must still be refused.
    const HostileCase cases[] = {
        {"a number beyond a double", R"({"scenes": ["a.json"], "other": 1e400})",
         "project.json: a number beyond the range of a double"},
        {"nesting 200,000 deep in a section nobody reads",
         R"({"scenes": ["a.json"], "other": )" + Nested(200000, "[", "", "]") + "}",
         "nested deeper than 128 levels"},
        {"layer 4294967297", R"({"scenes": ["a.json"], "layers": {"4294967297": "X"}})",
         "/layers/4294967297: a layer number must be 0..31"},
        {"a scene path that is a number", R"({"scenes": [1e19]})",
         "/scenes/0: expected a path, found a number"},
        {"an escape sequence in a layer key",
         R"({"scenes": ["a.json"], "layers": {"\u001b": "X"}})",
         "/layers/\\x1b: a layer number must be 0..31"},
    };
    for (const HostileCase& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadProjectJson(w->world(), c.json, "project.json", error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": got " << error;
        EXPECT_FALSE(HasControl(error)) << c.what;
        // The fixture loads no project, so the count starts at 0, and the same world serves all
        // cases: anything one case left behind would also fail the next.
        EXPECT_EQ((*w)->scenes().sceneCountInBuildSettings(), 0) << c.what;
    }
}

// Checks three ways to reach a file: an animator controller, a noise profile, and a clip named
// inside a controller.
TEST_F(HostileLoaderTest, ControllerClipAndNoiseFilesStayInsideTheAssetsFolder) {
    const std::string assets = dir.string();
    const std::pair<const char*, const char*> paths[] = {
        {"../../../etc/passwd", "leads out of the assets folder"},
        {"/dev/zero", "an absolute path"},
        {"templates/zero.json", "through a link"},
        {"templates/huge.json", "larger than the limit"},
    };
    for (auto [path, expected] : paths) {
        LoadError error;
        EXPECT_EQ(LoadAnimatorController(path, assets, error), nullptr) << path;
        EXPECT_NE(error.ToString().find(expected), std::string::npos) << error.ToString();
        // Cleared between the calls, so that an earlier message cannot satisfy the next check.
        error = {};
        EXPECT_EQ(LoadNoiseProfile(path, assets, error), nullptr) << path;
        EXPECT_NE(error.ToString().find(expected), std::string::npos) << error.ToString();
        error = {};
        // The controller text comes from memory, so the clip path is the only file reference that
        // can cause the error.
        const std::string controller = std::string(R"({"clips": {"Rest": ")") + path + R"("}})";
        EXPECT_EQ(ParseAnimatorController(controller, "c.json", assets, error), nullptr) << path;
        EXPECT_NE(error.ToString().find(expected), std::string::npos) << error.ToString();
    }
}

} // namespace
