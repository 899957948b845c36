#include "bot/Autoplay.h"

#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/Boss.h"
#include "arena/Enemy.h"
#include "arena/EnemyManager.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "bot/Recording.h"
#include "bot/ShotSearch.h"
#include "flow/GameC.h"
#include "flow/LevelsController.h"
#include "flow/QAConsole.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/WinUI.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEndScreenPause = 1.0;  // game seconds from a level's end to the button press
constexpr double kInFlightWait = 4.0;    // longest wait for the last volley to come down
constexpr float kSettledDegrees = 0.15f; // the bow counts as on its aim within this
constexpr double kLeastHold = 0.25;      // seconds the finger stays down at the least
constexpr double kLongestHold = 4.0;
constexpr double kLongestLoad = 60.0; // game seconds a level may take to load
// Every platform enemy must fall, but the current cluster's first: clearing it
// brings the player nearer the others.
constexpr float kLaterClusters = 0.9f;

template <class T> T* FindInScenes(World& world) {
    SceneManager& scenes = world.scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (Scene* s = scenes.GetSceneAt(i))
            for (SceneObject* root : s->GetRootObjects())
                if (T* t = root->GetBehaviourInChildren<T>(true)) return t;
    return nullptr;
}

Vector2 Centre(const Behaviour& b) {
    const RectTransform* rect = b.object().GetBehaviour<RectTransform>();
    if (!rect) return {};
    const UiRect r = rect->screenRect();
    return {std::round(r.x + r.width / 2), std::round(r.y + r.height / 2)};
}

bool Under(const SceneObject* hit, const SceneObject& root) {
    for (const SceneObject* o = hit; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The body of an enemy or the boss: its first collider, as an upright capsule.
bool Body(const SceneObject& o, ShotTarget& t) {
    const Collider* c = o.GetBehaviour<Collider>();
    if (!c) c = o.GetBehaviourInChildren<Collider>();
    if (!c) return false;
    const SceneObject& owner = c->object();
    const Vector3 scale = owner.lossyScale();
    const ColliderShape shape = c->shape();
    const Vector3 centre = owner.TransformPoint(c->center);
    const float wide = std::max(std::abs(scale.x), std::abs(scale.z));
    switch (shape.kind) {
    case ColliderShape::Kind::Capsule:
        t.radius = shape.radius * wide;
        t.height = std::max(shape.height * std::abs(scale.y), 2 * t.radius);
        break;
    case ColliderShape::Kind::Sphere:
        t.radius = shape.radius * wide;
        t.height = 2 * t.radius;
        break;
    case ColliderShape::Kind::Box:
        t.radius = std::max(shape.size.x * std::abs(scale.x), shape.size.z * std::abs(scale.z)) / 2;
        t.height = shape.size.y * std::abs(scale.y);
        break;
    }
    t.base = centre - Vector3(0, t.height / 2, 0);
    return true;
}

} // namespace

Autoplay::Autoplay(AutoplaySettings settings, InputRecorder& input)
    : settings_(settings), input_(input), wallStart_(std::chrono::steady_clock::now()) {
    if (settings_.skill) person_.emplace(*settings_.skill, settings_.seed);
}

Autoplay::~Autoplay() {
    if (deathEvent_) deathEvent_->Remove(deathSubscription_);
}

bool Autoplay::allWon() const {
    if (results_.empty()) return false;
    return std::all_of(results_.begin(), results_.end(),
                       [](const LevelResult& r) { return r.won; });
}

void Autoplay::Stop(const std::string& why) {
    if (!why.empty()) Log::Warning("autoplay: " + why);
    finished_ = true;
    phase_ = Phase::Done;
}

// The level events come from the game controller of the main scene.
void Autoplay::Attach(World& world) {
    attached_ = true;
    GameC* game = FindInScenes<GameC>(world);
    if (!game) return Stop("no game controller in the loaded scenes; nothing to play");
    gameOwner_ = RefBase(game);
    game->OnLevelLoaded.Add(
        [this, &world](int level) {
            if (settings_.lastLevel > 0 && level > settings_.lastLevel) return Stop("");
            // A lost level restarted only to leave its lose screen: on to the next one.
            if (skipTo_ > 0 && level < skipTo_) {
                consoleStep_ = 0;
                phase_ = Phase::Console;
                return;
            }
            skipTo_ = 0;
            // Notes on the last level's objects, which are gone.
            misses_.clear();
            current_ = LevelResult();
            current_.level = level;
            levelStartTime_ = world.clock().time;
            levelStartFrame_ = world.clock().frameCount;
            wallStart_ = std::chrono::steady_clock::now();
            levelRunning_ = true;
            phase_ = Phase::Waiting;
            lastShotTime_ = -100;
        },
        game);
    game->OnLevelEnd.Add(
        [this, &world](bool won) {
            if (levelRunning_) Finish(world, won, "");
        },
        game);
    if (const LevelsController* levels = LevelsController::Instance())
        if (std::string why = Unplayable(levels->LevelsCount()); !why.empty()) {
            Log::Warning("autoplay: " + why);
            if (why.rfind("no level", 0) == 0) return Stop("");
        }
    deathEvent_ = &Enemy::OnDeath.In(world);
    deathSubscription_ = deathEvent_->Add([this] {
        if (levelRunning_) ++current_.enemiesKilled;
    });
}

std::string Autoplay::Unplayable(int count) const {
    const int first = settings_.firstLevel, last = settings_.lastLevel;
    if (count < 1 || first < 1 || last < first) return {};
    std::string numbers;
    int skipped = 0;
    for (int n = first; n <= last; ++n)
        if (SkippedLevelNumber(n, count)) {
            numbers += (skipped++ ? ", " : "") + std::to_string(n);
        }
    if (skipped == 0) return {};
    const std::string why = "after the last of the " + std::to_string(count) +
                            " levels the game skips each number that would fall on level 1 "
                            "again (" +
                            std::to_string(count + 1) + " plays as " + std::to_string(count + 2) +
                            ")";
    if (skipped == last - first + 1)
        return "no level of " + std::to_string(first) + "-" + std::to_string(last) +
               " can be played: " + why;
    return (skipped == 1 ? "level " : "levels ") + numbers + " cannot be played: " + why;
}

void Autoplay::CountRelease(World& world) {
    // A shot starts the bow's recharge; a release while the player moves on,
    // or once the level is over, fires nothing.
    releaseFed_ = false;
    const Bow* bow = FindBow(world);
    if (bow && !bow->isRecharged) {
        ++current_.shots;
        lastShotTime_ = world.clock().time;
    }
}

void Autoplay::Finish(World& world, bool won, const std::string& note) {
    // The arrow of a release fed this frame may have left before the level ended.
    if (releaseFed_) CountRelease(world);
    if (phase_ == Phase::Pressed || phase_ == Phase::Holding)
        Feed([this, p = pressAt_ + offset_](World& w) { input_.PointerRelease(w, 0, p); });
    levelRunning_ = false;
    current_.won = won;
    current_.note = note;
    if (const ArrowManager* supply = ArrowManager::instance.get())
        current_.arrowsLeft = supply->arrowsAmount;
    current_.gameSeconds = world.clock().time - levelStartTime_;
    current_.frames = world.clock().frameCount - levelStartFrame_;
    current_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    results_.push_back(current_);
    phase_ = Phase::Ended;
    endTime_ = world.clock().time;
}

// Decisions are taken once the frame is over and fed at the start of the
// next: the bot's ray casts then never come between the game's own casts of
// a frame, which see the colliders as the first cast of the frame synced them.
void Autoplay::Input(World& world) {
    std::vector<std::function<void(World&)>> events;
    events.swap(pending_);
    for (auto& e : events)
        e(world);
}

void Autoplay::Feed(std::function<void(World&)> event) {
    pending_.push_back(std::move(event));
}

void Autoplay::AfterRender(World& world) {
    if (finished_) return;
    if (!attached_) Attach(world);
    if (finished_) return;
    if (clicking_) {
        Feed([this, p = clickAt_](World& w) { input_.PointerRelease(w, 0, p); });
        clicking_ = false;
        return;
    }
    if (keyDown_) {
        Feed([this](World& w) { input_.KeyRelease(w, Key::Backspace); });
        keyDown_ = false;
        return;
    }
    const double now = world.clock().time;
    if (releaseFed_ && levelRunning_) CountRelease(world);
    releaseFed_ = false;
    if (levelRunning_ && now - levelStartTime_ > settings_.levelTimeout) {
        Finish(world, false,
               "not over after " + std::to_string(int(settings_.levelTimeout)) + " game seconds");
        Log::Warning("autoplay: level " + std::to_string(current_.level) + " did not end");
        if (settings_.lastLevel > 0 && current_.level >= settings_.lastLevel) return Stop("");
        // No end screen to leave: straight on to the next level through the console.
        skipTo_ = current_.level + 1;
        consoleStep_ = 0;
        phase_ = Phase::Console;
        return;
    }
    switch (phase_) {
    case Phase::Waiting:
    case Phase::Pressed:
    case Phase::Holding:
        Play(world);
        break;
    case Phase::Ended:
        EndScreen(world);
        break;
    case Phase::Console:
        Console(world);
        break;
    case Phase::Starting:
        // A level that never arrives (a scene that does not load) ends the run.
        if (now - phaseTime_ > kLongestLoad) {
            current_ = LevelResult();
            current_.level = skipTo_ > 0        ? skipTo_
                             : results_.empty() ? settings_.firstLevel
                                                : results_.back().level + 1;
            current_.note =
                "no level loaded within " + std::to_string(int(kLongestLoad)) + " game seconds";
            results_.push_back(current_);
            return Stop("no level loaded; the run stops");
        }
        break;
    case Phase::Done:
        break;
    }
}

Bow* Autoplay::FindBow(World& world) {
    if (PlayerMove* mover = PlayerMove::instance.get())
        if (Bow* bow = mover->bow.get()) return bow;
    return FindInScenes<Bow>(world);
}

std::vector<ShotTarget> Autoplay::Targets(World& world, double lead) {
    std::vector<ShotTarget> targets;
    const PlatformManager* platforms = PlatformManager::instance.get();
    // The first cluster with enemies left is the one that moves the player on.
    const PlatformCluster* currentCluster = nullptr;
    if (platforms)
        for (int i = 0; i < platforms->object().childCount(); ++i) {
            const PlatformCluster* c =
                platforms->object().GetChild(i)->GetBehaviour<PlatformCluster>();
            if (c && c->enemiesLeft > 0) {
                currentCluster = c;
                break;
            }
        }
    const bool atFinish = platforms && platforms->isFinish;
    const float dt = world.clock().deltaTime;
    auto add = [&](const SceneObject& o, float weight, float runStep) {
        const Enemy* enemy = o.GetBehaviour<Enemy>();
        if (!enemy || enemy->isDead || !o.activeInHierarchy()) return;
        ShotTarget t;
        if (!Body(o, t)) return;
        t.id = o.GetInstanceID();
        // A target that outlived shots aimed at it counts for less each time.
        auto missed = misses_.find(t.id);
        t.weight = weight * (missed == misses_.end() ? 1.0f : std::pow(0.5f, missed->second));
        // A runner of the finish crowd steps a fixed distance along its
        // forward axis every frame until it falls.
        if (runStep > 0 && !enemy->stopMove) {
            t.velocity = o.forward() * runStep;
            t.base += t.velocity * float(lead);
        }
        targets.push_back(t);
    };
    if (const EnemyManager* enemies = EnemyManager::instance.get()) {
        for (const Ref<SceneObject>& e : enemies->enemies)
            if (const SceneObject* o = e.get()) {
                const PlatformCluster* c = o->GetBehaviourInParent<PlatformCluster>();
                add(*o, !currentCluster || c == currentCluster ? 1.0f : kLaterClusters, 0);
            }
        // The finish crowd decides nothing before the finish: the last arrows
        // shot there win the level whatever they hit.
        if (atFinish)
            for (const Ref<SceneObject>& e : enemies->finishEnemies)
                if (const SceneObject* o = e.get()) add(*o, 1.0f, dt > 0 ? Enemy::runStep / dt : 0);
    }
    // The boss only once the player stands before it: arrows it takes earlier
    // are lost to the platforms, and no landing check follows them.
    if (const Boss* boss = atFinish ? Boss::instance.get() : nullptr)
        if (boss->health > 0 && !boss->healthChecked && boss->object().activeInHierarchy()) {
            ShotTarget t;
            if (Body(boss->object(), t)) {
                t.id = boss->object().GetInstanceID();
                t.hitsToKill = std::max(1.0f, boss->health);
                t.weight = 1;
                targets.push_back(t);
            }
        }
    return targets;
}

// A point of the joystick's area that takes the press, and the stick's radius in pixels.
bool Autoplay::JoystickPoint(World& world, Vector2& at, float& radius) {
    const Kestrel::UI::MenuUI* menu = FindInScenes<Kestrel::UI::MenuUI>(world);
    const FloatingJoystick* stick = menu ? menu->joystick.get() : nullptr;
    if (!stick) stick = FindInScenes<FloatingJoystick>(world);
    UiEventSystem* ui = world.GetSystem<UiEventSystem>();
    if (!stick || !ui || !stick->object().activeInHierarchy()) return false;
    const RectTransform* area = stick->object().GetBehaviour<RectTransform>();
    const RectTransform* bg = stick->background.get();
    if (!area || !bg) return false;
    const UiRect bgRect = bg->screenRect();
    radius = std::min(bgRect.width, bgRect.height) / 2 * stick->handleRange;
    if (radius < 4) return false;
    const UiRect r = area->screenRect();
    // Low in the middle of the area, with room for the stick all round.
    for (float fy : {0.35f, 0.5f, 0.25f, 0.65f})
        for (float fx : {0.5f, 0.35f, 0.65f}) {
            const Vector2 p(std::round(r.x + r.width * fx), std::round(r.y + r.height * fy));
            if (Under(ui->Raycast(world, p), stick->object())) {
                at = p;
                return true;
            }
        }
    return false;
}

void Autoplay::Play(World& world) {
    const double now = world.clock().time;
    Bow* bow = FindBow(world);
    if (phase_ == Phase::Pressed) {
        Feed([this, p = pressAt_ + offset_](World& w) { input_.PointerMove(w, 0, p); });
        phase_ = Phase::Holding;
        phaseTime_ = now;
        return;
    }
    if (phase_ == Phase::Holding) return Hold(world, *bow);

    const ArrowManager* supply = ArrowManager::instance.get();
    const ScoreManager* score = ScoreManager::instance.get();
    const PlayerMove* mover = PlayerMove::instance.get();
    if (!bow || !supply || (score && score->gameOver) || (mover && mover->isPlayerMoving)) return;
    if (!bow->arrow || !bow->isRecharged || supply->arrowsAmount < 1) return;
    if (supply->isArrowShoot && now - lastShotTime_ < kInFlightWait) return;
    StartAim(world, *bow);
}

void Autoplay::StartAim(World& world, Bow& bow) {
    AimModel aim;
    if (!AimModel::From(bow, aim)) return;
    std::vector<ShotTarget> targets = Targets(world, holdEstimate_);
    const PlatformManager* platforms = PlatformManager::instance.get();
    // With nothing to aim at only the finish's last arrows are worth shooting.
    if (targets.empty() && !(platforms && platforms->isFinish)) return;
    if (!JoystickPoint(world, pressAt_, radius_)) return;
    // The last shot's main target still standing: it was missed.
    for (const ShotTarget& t : targets)
        if (t.id == lastTarget_ && t.hitsToKill <= 1) {
            ++misses_[t.id];
            targets = Targets(world, holdEstimate_);
            break;
        }
    std::vector<ShotChoice> coarse;
    const ShotChoice choice =
        targets.empty() ? ShotChoice{{0, std::round(radius_ / 2)}, {}}
                        : ChooseShot(aim, targets, int(radius_), person_ ? &coarse : nullptr);
    offset_ = choice.offset;
    if (person_) {
        offset_ = person_->Choose(choice, coarse);
        placed_ = false;
        hurried_ = person_->Hurried();
        reaction_ = person_->Reaction();
    }
    lastTarget_ = choice.score.mainTarget >= 0 ? targets[choice.score.mainTarget].id : 0;
    refinements_ = 0;
    Feed([this, p = pressAt_](World& w) { input_.PointerPress(w, 0, p); });
    pressTime_ = world.clock().time;
    phase_ = Phase::Pressed;
}

void Autoplay::Hold(World& world, Bow& bow) {
    const double now = world.clock().time;
    const ScoreManager* score = ScoreManager::instance.get();
    const PlayerMove* mover = PlayerMove::instance.get();
    const FloatingJoystick* stick = bow.joystick.get();
    if ((score && score->gameOver) || (mover && mover->isPlayerMoving) || !bow.arrow || !stick ||
        !stick->isTouched())
        return Release(world, &bow);

    const Vector2 d = stick->Direction();
    const float pitch = d.y * bow.bowSensitivity;
    const float yaw = d.x * 1.5f * bow.bowSensitivity;
    float off = Quaternion::Angle(bow.object().localRotation(), Quaternion::Euler(-pitch, yaw, 0));
    if (const SceneObject* player = bow.object().parent())
        off = std::max(off, Quaternion::Angle(player->localRotation(),
                                              Quaternion::Euler(pitch * -0.5f, yaw * 0.5f, 0)));
    const double held = now - phaseTime_;
    // A person in a hurry lets go early, wherever the bow points.
    if (person_ && hurried_ && held >= person_->skill().hurriedHold) return Release(world, &bow);
    // Once the person's finger has made its error, the release follows a
    // reaction time after the bow is on the aim.
    if (person_ && placed_) {
        if ((off < kSettledDegrees && held >= kLeastHold + reaction_) ||
            held > kLongestHold + reaction_)
            Release(world, &bow);
        return;
    }
    if (!((off < kSettledDegrees && held >= kLeastHold) || held > kLongestHold)) return;

    // Once on the aim, the bow is drawn: look again from where the arrow really sits.
    AimModel aim;
    if (refinements_ == 0 && AimModel::From(bow, aim)) {
        ++refinements_;
        std::vector<ShotTarget> targets = Targets(world, std::max(0.0, holdEstimate_ - held));
        if (!targets.empty()) {
            const int span = std::max(2, int(radius_) / 16);
            const ShotChoice refined = RefineShot(aim, targets, int(radius_), offset_, span);
            const ShotScore here = ScoreShot(aim, offset_ / radius_, targets);
            if (refined.score.value > here.value + 1e-3f && refined.offset != offset_) {
                offset_ = refined.offset;
                Feed([this, p = pressAt_ + offset_](World& w) { input_.PointerMove(w, 0, p); });
                phaseTime_ = now;
                return;
            }
        }
    }
    // A person then sees the preview and moves the finger onto it, off by a little.
    if (person_) {
        placed_ = true;
        offset_ = person_->Place(offset_, radius_);
        Feed([this, p = pressAt_ + offset_](World& w) { input_.PointerMove(w, 0, p); });
        phaseTime_ = now;
        return;
    }
    Release(world, &bow);
}

void Autoplay::Release(World& world, Bow* bow) {
    // Whether the arrow left the bow is seen after the frame that takes the release.
    releaseFed_ = bow && bow->arrow && bow->isRecharged;
    if (releaseFed_ && !(person_ && hurried_)) holdEstimate_ = world.clock().time - pressTime_;
    Feed([this, p = pressAt_ + offset_](World& w) { input_.PointerRelease(w, 0, p); });
    phase_ = Phase::Waiting;
}

void Autoplay::Click(Vector2 at) {
    clickAt_ = at;
    clicking_ = true;
    Feed([this, at](World& w) { input_.PointerPress(w, 0, at); });
}

void Autoplay::EndScreen(World& world) {
    if (world.clock().time - endTime_ < kEndScreenPause) return;
    const LevelResult& last = results_.back();
    if (settings_.lastLevel > 0 && last.level >= settings_.lastLevel) return Stop("");
    if (last.won) {
        const auto* win = FindInScenes<Kestrel::UI::WinUI>(world);
        const Button* next = win ? win->continueButton.get() : nullptr;
        if (!next) return Stop("no win screen with a continue button");
        if (!next->IsInteractable() || !next->object().activeInHierarchy()) return;
        Click(Centre(*next));
        phase_ = Phase::Starting;
        phaseTime_ = world.clock().time;
        return;
    }
    // The lose screen leads only to a restart; the level console then goes on.
    const QAConsole* console = FindInScenes<QAConsole>(world);
    const Button* toggle = console ? console->showQAConsoleButton.get() : nullptr;
    if (!toggle || !toggle->object().activeInHierarchy())
        return Stop("level " + std::to_string(last.level) +
                    " was lost and there is no level console to go on with; the run stops");
    const auto* lose = FindInScenes<Kestrel::UI::LoseUI>(world);
    const Button* restart = lose ? lose->restartButton.get() : nullptr;
    if (!restart) return Stop("no lose screen with a restart button");
    if (!restart->IsInteractable() || !restart->object().activeInHierarchy()) return;
    Click(Centre(*restart));
    skipTo_ = last.level + 1;
    phase_ = Phase::Starting;
    phaseTime_ = world.clock().time;
}

// After a loss and the restart: the console's toggle, its field, the next
// level number, its load button.
void Autoplay::Console(World& world) {
    const QAConsole* console = FindInScenes<QAConsole>(world);
    if (!console) return Stop("the level console went away");
    const Button* toggle = console->showQAConsoleButton.get();
    const InputField* field = console->levelInputField.get();
    const Button* load = console->loadLevelButton.get();
    if (!toggle || !field || !load) return Stop("the level console is incomplete");
    switch (consoleStep_++) {
    case 0:
        if (!console->isOpen) return Click(Centre(*toggle));
        break;
    case 1:
        return Click(Centre(*field));
    case 2:
        // Whatever an earlier jump left in the field goes first, a key at a time.
        if (!field->text.empty()) {
            Feed([this](World& w) { input_.KeyPress(w, Key::Backspace); });
            keyDown_ = true;
            --consoleStep_;
            return;
        }
        Feed([this, text = std::to_string(skipTo_)](World& w) { input_.AddText(w, text); });
        break;
    default:
        Click(Centre(*load));
        phase_ = Phase::Starting;
        phaseTime_ = world.clock().time;
        break;
    }
}
