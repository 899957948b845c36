/*
 * Checks how a behaviour derived from MonoSingleton is found through Instance(): the first one
 * created is registered, a later one lives on without taking its place, and a destroyed one reads
 * as null until another is created. A lookup that finds none logs a line with the type's name,
 * which the tests search for.
 */
#include "kit/MonoSingleton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

class Controller : public MonoSingleton<Controller> {};

namespace Kestrel::UI {
class Panel : public MonoSingleton<Panel> {};
} // namespace Kestrel::UI

namespace {

TEST(MonoSingletonTest, FirstInstanceRegistersSecondIsToleratedAndNoneLogsTheTypeName) {
    TestWorld w;
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_TRUE(w.LogContains(LogLevel::Info, "Controller MonoSingletons is null"));

    Controller* first = w->CreateObject("first")->AddBehaviour<Controller>();
    Controller* second = w->CreateObject("second")->AddBehaviour<Controller>();
    EXPECT_EQ(Controller::Instance(), first);
    w.Step(1);
    EXPECT_TRUE(Ref<Controller>(second)) << "a second instance stays alive, unregistered";
    EXPECT_FALSE(w.LogContains(LogLevel::Warning, "Controller"));

    Destroy(first->object());
    w.Step(1);
    // The lookup at the top already logged this same line, so the log is emptied here; otherwise
    // the check below would pass on the old line.
    Log::ClearLines();
    EXPECT_EQ(Controller::Instance(), nullptr) << "a destroyed instance reads as none";
    EXPECT_TRUE(w.LogContains(LogLevel::Info, "Controller MonoSingletons is null"));

    Controller* third = w->CreateObject("third")->AddBehaviour<Controller>();
    EXPECT_EQ(Controller::Instance(), third) << "a new instance registers itself";
}

TEST(MonoSingletonTest, TheNullLineNamesTheFullTypeName) {
    TestWorld w;
    EXPECT_EQ(Kestrel::UI::Panel::Instance(), nullptr);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().message, "Kestrel::UI::Panel MonoSingletons is null");
}

} // namespace
