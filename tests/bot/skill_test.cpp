// The bot's skills: the expert is the shot search unchanged, the others aim
// from the run's seed (the same seed plays the same run, and a recording of
// it replays to the same hashes), and a broken skills file is refused whole.
#include "BotRun.h"
#include "bot/PlayerModel.h"

#include <filesystem>
#include <fstream>

namespace {

// Two runs built here differ only in their data folder and in the options appended through more;
// the seed stays 3 and a state hash is printed every 60 frames.
std::vector<std::string> Level1(const std::string& dataDir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--levels",     "1-1",
                                     "--seed",     "3",          "--state-hash", "60",
                                     "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// All runs share one seed, so differing hashes come from the skill alone, and casual runs twice to
// show that it repeats. Each run has its own data folder, so none starts from what another saved.
TEST(Skill, ExpertIsTheBotAsBeforeAndTheOthersAreSeeded) {
    bot::TempDir dir;
    struct Run {
        const char* name;
        std::vector<std::string> more;
    };
    const std::vector<Run> runs = {
        {"plain", {}},
        {"expert", {"--skill", "expert"}},
        {"casual", {"--skill", "casual", "--record", dir / "casual.rec"}},
        {"casual2", {"--skill", "casual"}},
        {"novice", {"--skill", "novice"}},
    };
    std::map<std::string, std::vector<std::string>> hashes;
    for (const Run& r : runs) {
        ASSERT_NE(
            bot::RunVolley(Level1(dir / r.name, r.more), dir / (std::string(r.name) + ".txt")), -1)
            << r.name;
        hashes[r.name] = bot::HashLines(dir / (std::string(r.name) + ".txt"));
        // Two empty lists would compare equal below. More than ten lines, one per 60 frames, means
        // the run reached at least frame 660.
        ASSERT_GT(hashes[r.name].size(), 10u) << r.name;
    }
    EXPECT_EQ(hashes["expert"], hashes["plain"]);
    EXPECT_EQ(hashes["casual"], hashes["casual2"]);
    EXPECT_NE(hashes["casual"], hashes["plain"]);
    EXPECT_NE(hashes["casual"], hashes["novice"]);

    // The recording names the skill, and its input replays the run exactly.
    EXPECT_NE(bot::ReadText(dir / "casual.rec").find("\n#! skill casual\n"), std::string::npos);
    // No seed, level or skill is passed, as the recording supplies them. The hash interval must
    // match the recorded run's 60, or the two lists would not line up.
    bot::RunVolley({"--headless", "--replay", dir / "casual.rec", "--state-hash", "60"},
                   dir / "replay.txt");
    EXPECT_EQ(bot::HashLines(dir / "replay.txt"), hashes["casual"]);
}

// An unknown name must give status 2, while a skill without the bot may fail with any status but
// 0; the message tells the two apart.
TEST(Skill, AnUnknownSkillOrOneWithoutTheBotIsACommandLineError) {
    bot::TempDir dir;
    EXPECT_EQ(
        bot::RunVolley(Level1(dir / "d", {"--skill", "wizard"}), dir / "out.txt", dir / "err.txt"),
        2);
    EXPECT_NE(bot::ReadText(dir / "err.txt").find("no skill \"wizard\""), std::string::npos);
    EXPECT_NE(bot::RunVolley({"--headless", "--frames", "1", "--skill", "casual"}, dir / "o2.txt",
                             dir / "e2.txt"),
              0);
    EXPECT_NE(bot::ReadText(dir / "e2.txt").find("--skill needs --autoplay"), std::string::npos);
}

// The broken cases below search this text for 0.02, 0.8, [0.2, 0.5] and "choice" and replace the
// first hit. If one of these is respelled here, find returns npos and replace throws
// std::out_of_range.
const char* kGood = R"({"casual": {"baseError": 0.01, "dragError": 0.02, "reaction": [0.2, 0.5],
    "choice": 0.8, "hurried": 0.1, "hurriedHold": 0.1}})";

TEST(Skill, TheShippedFileAndAGoodOneRead) {
    std::vector<Skill> skills;
    LoadError error;
    ASSERT_TRUE(ReadSkills(kGood, "skills.json", skills, error)) << error.ToString();
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0].name, "casual");
    EXPECT_FLOAT_EQ(skills[0].dragError, 0.02f);
    EXPECT_DOUBLE_EQ(skills[0].reactionMax, 0.5);

    Skill casual, novice;
    std::string why;
    ASSERT_TRUE(LoadSkill(VOLLEY_ASSETS_DIR, "casual", casual, why)) << why;
    ASSERT_TRUE(LoadSkill(VOLLEY_ASSETS_DIR, "novice", novice, why)) << why;
    // Only the order of the two shipped skills is fixed, so their numbers can be tuned while
    // novice keeps the larger drag error.
    EXPECT_GT(novice.dragError, casual.dragError);
}

// The pointer goes as deep as the fault allows: a bad value or unknown field names the field, a
// missing one names the skill that lacks it, and text that does not parse names the root.
TEST(Skill, ABrokenFileIsRefusedWholeWithItsPointer) {
    const struct {
        std::string text, pointer, says;
    } cases[] = {
        {"[1]", "/", "expected an object of skills"},
        {"{\"casual\": 3}", "/casual", "expected an object"},
        {"{\"casual\": {\"baseError\": 0.1}}", "/casual", "missing \"dragError\""},
        {std::string(kGood).replace(std::string(kGood).find("0.02"), 4, "\"x\""),
         "/casual/dragError", "got a string"},
        {std::string(kGood).replace(std::string(kGood).find("0.8"), 3, "1.5"), "/casual/choice",
         "from 0 to 1"},
        {std::string(kGood).replace(std::string(kGood).find("[0.2, 0.5]"), 10, "[0.5, 0.2]"),
         "/casual/reaction", "least <= most"},
        {std::string(kGood).replace(std::string(kGood).find("\"choice\""), 8, "\"chioce\""),
         "/casual/chioce", "unknown field"},
        {"{\"expert\": {}}", "/expert", "takes no numbers"},
        {"{\"casual\": ", "/", "line"},
    };
    for (const auto& c : cases) {
        // The list starts with one entry, so a reader that cleared it or added to it before
        // failing would be caught by the size and name checks.
        std::vector<Skill> skills = {Skill{"kept"}};
        LoadError error;
        EXPECT_FALSE(ReadSkills(c.text, "bot/skills.json", skills, error)) << c.text;
        const std::string line = error.ToString();
        // Searching with rfind at position 0 matches only the start, so the line has to begin with
        // file and pointer, as in "bot/skills.json: /casual/choice: ".
        EXPECT_EQ(line.rfind("bot/skills.json: " + c.pointer + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        ASSERT_EQ(skills.size(), 1u);
        EXPECT_EQ(skills[0].name, "kept");
    }

    bot::TempDir dir;
    std::filesystem::create_directories(dir / "bot");
    std::ofstream(dir / "bot/skills.json") << "{\"casual\": {\"baseError\": -1}}";
    Skill s;
    std::string why;
    EXPECT_FALSE(LoadSkill(dir.path, "casual", s, why));
    EXPECT_NE(why.find("bot/skills.json: /casual/baseError: "), std::string::npos) << why;
}

TEST(Skill, TheSameSeedDrawsTheSameAimsAndTheErrorGrowsWithTheDrag) {
    Skill skill;
    skill.baseError = 0.01f;
    skill.dragError = 0.1f;
    const float radius = 100;
    double nearSpread = 0, farSpread = 0;
    PlayerModel a(skill, 7), b(skill, 7), c(skill, 8);
    bool differs = false;
    for (int i = 0; i < 400; ++i) {
        const Vector2 near = a.Place({5, 0}, radius), far = a.Place({0, 90}, radius);
        EXPECT_EQ(near, b.Place({5, 0}, radius));
        EXPECT_EQ(far, b.Place({0, 90}, radius));
        differs |= c.Place({0, 90}, radius) != far;
        // A drag of 90 plus its error can pass the stick's edge at 100, so the result must stay
        // within the radius, give or take one unit.
        EXPECT_LE(far.magnitude(), radius + 1);
        nearSpread += (near - Vector2(5, 0)).magnitude();
        farSpread += (far - Vector2(0, 90)).magnitude();
    }
    EXPECT_TRUE(differs);
    // Both sums cover the same 400 rounds, so this compares the mean miss of a drag of 5 with that
    // of a drag of 90.
    EXPECT_GT(farSpread, 3 * nearSpread);
}

} // namespace
