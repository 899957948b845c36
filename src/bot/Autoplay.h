// The autoplay bot: plays the game through the same input a finger gives.
// It waits until the bow holds an arrow and nothing is in flight, chooses a
// stick position by scoring predicted flights (ShotSearch), presses in the
// joystick's area, drags to that position, holds until the bow has turned
// onto the aim, and releases. When a level ends it presses the end screen's
// button; after a loss it goes on to the next level through the testers'
// level console when there is one. It never calls game code that changes
// the game: everything it does is a pointer, key or text event.
#pragma once

#include "bot/LevelReport.h"
#include "bot/PlayerModel.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/WorldSystem.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bow;
class Button;
class InputRecorder;
class SceneObject;
struct ShotTarget;

struct AutoplaySettings {
    int firstLevel = 1;
    int lastLevel = 0;          // 0: play on without end
    double levelTimeout = 300;  // game seconds before a level counts as lost
    std::optional<Skill> skill; // none: the expert, the shot search's own best aim
    uint64_t seed = 1;          // the run's seed, which the skill's draws come from
};

class Autoplay : public WorldSystem {
public:
    // `input` feeds (and records) the bot's events; it must outlive the bot.
    Autoplay(AutoplaySettings settings, InputRecorder& input);
    ~Autoplay() override;

    // Feeds the events decided after the last frame.
    void Input(World& world) override;
    // Decides what to do next.
    void AfterRender(World& world) override;

    // Every level of the range has been played (or the run cannot go on).
    bool finished() const { return finished_; }
    // Played levels, in order.
    const std::vector<LevelResult>& results() const { return results_; }
    bool allWon() const;
    // Objects the bot keeps notes on (missed targets): those of the level in
    // play only.
    size_t notedObjects() const { return misses_.size(); }

private:
    enum class Phase { Starting, Waiting, Pressed, Holding, Ended, Console, Done };

    void Attach(World& world);
    void Play(World& world);
    void StartAim(World& world, Bow& bow);
    void Hold(World& world, Bow& bow);
    void Release(World& world, Bow* bow);
    void EndScreen(World& world);
    void Console(World& world);
    void Click(Vector2 at);
    // Counts the shot of the release fed last if its arrow left the bow.
    void CountRelease(World& world);
    void Finish(World& world, bool won, const std::string& note);
    // What is left to aim at; runners are placed where they will be `lead`
    // seconds on, when the arrow leaves the bow.
    std::vector<ShotTarget> Targets(World& world, double lead = 0);
    Bow* FindBow(World& world);
    bool JoystickPoint(World& world, Vector2& at, float& radius);
    void Stop(const std::string& why);
    // One line naming the levels of the range that the game never loads, or "".
    std::string Unplayable(int levelCount) const;
    // Queues an input event for the start of the next frame.
    void Feed(std::function<void(World&)> event);

    AutoplaySettings settings_;
    InputRecorder& input_;
    std::vector<std::function<void(World&)>> pending_;
    Phase phase_ = Phase::Starting;
    bool attached_ = false, finished_ = false, levelRunning_ = false;
    std::vector<LevelResult> results_;
    LevelResult current_;
    double levelStartTime_ = 0, endTime_ = 0, phaseTime_ = 0, lastShotTime_ = -100;
    // From the press to the release of the last unhurried shot: how long the
    // next aim will take to leave the bow.
    double pressTime_ = 0, holdEstimate_ = 1.5;
    int64_t levelStartFrame_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    Event<>* deathEvent_ = nullptr; // the attached world's Enemy.OnDeath
    EventSubscription deathSubscription_;
    RefBase gameOwner_; // the game controller the level events come from

    // The aim in progress.
    Vector2 pressAt_, offset_;
    float radius_ = 0;
    int refinements_ = 0;
    bool heldOnce_ = false;
    std::optional<PlayerModel> person_; // the skill that aims, unless the expert plays
    bool hurried_ = false;              // this shot is let go early
    bool placed_ = false;               // the finger has made its error on this shot
    double reaction_ = 0;               // seconds this shot is held once on aim
    bool releaseFed_ = false;           // a release that may fire went out for the next frame

    // Clicks: where the pointer is down and when it goes up.
    bool clicking_ = false;
    Vector2 clickAt_;
    int consoleStep_ = 0;
    int skipTo_ = 0;       // after a loss: the level the console is to load
    bool keyDown_ = false; // a key to release next frame

    // Shots that missed: targets by id, and the main target of the last shot.
    std::map<int, int> misses_;
    int lastTarget_ = 0;
};
